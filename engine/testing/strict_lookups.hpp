#pragma once
// For GoogleTest suites only (the engine libraries do not link GoogleTest):
// makes every lookup miss of a host a test failure that names the miss.
#include <gtest/gtest.h>

#include "engine/testing/test_host.hpp"

namespace eng {

inline void failOnLookupMisses(TestHost& host) {
  host.setStrict([](const LookupMiss& m) {
    ADD_FAILURE() << "lookup found nothing: \"" << m.path << "\" (" << m.wantedType << ") under \"" << m.base
                  << "\"";
  });
}

}  // namespace eng
