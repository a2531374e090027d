#pragma once
// A fixture that builds the controller on its doubles, in virtual time.
#include <gtest/gtest.h>

#include "app/dictation/ControllerRig.h"
#include "platform/sync/MemorySyncStore.h"

namespace quillory::testing {

class ControllerTest : public ::testing::Test, public ControllerRig {
 protected:
  ControllerTest() : ControllerRig("quillory-controller-test") {}
};

}  // namespace quillory::testing
