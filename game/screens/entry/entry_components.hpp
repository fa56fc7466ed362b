#pragma once
// The title, forced-update, login, gift-code, store-reward and rank screens,
// registered under their class names; also brings up the ad and store bridge
// so that rewarded actions reach it from the first frame.
void registerEntryComponents();
