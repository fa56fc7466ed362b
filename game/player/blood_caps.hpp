#pragma once
// The highest level and star a bloodline reaches, by kind (1 to 6), and the
// diamonds forgetting every level costs.

constexpr int bloodLevelCap(int kind) { return kind == 1 || kind == 2 ? 99999 : 100; }
constexpr int kBloodStarCap = 100;
constexpr int kBloodResetPrice = 300;
