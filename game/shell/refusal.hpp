#pragma once
// A rule's answer to "why not", asked before it acts: none when the rule
// would act now, else a refusal with the toast its press shows (empty for a
// refusal the player is not told about). The press and the button's look ask
// the same function, so a button is dim exactly when its press is refused.
#include <string>

struct Refusal {
  bool refused = false;
  std::string toast;

  explicit operator bool() const { return refused; }
  static Refusal none() { return {}; }
  static Refusal because(std::string toast) { return {true, std::move(toast)}; }
  // Nothing to act on (no row, nothing owned): a press shows nothing.
  static Refusal silently() { return {true, {}}; }
};

// Shows a refusal's toast, if it has one; true when it refused.
bool refuse(const Refusal& refusal);
