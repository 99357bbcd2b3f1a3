// The start of the tests of routines that work on one file: the test
// environment, the run state started and a free unit.  Members are public so
// that helpers outside a fixture can use them.
#pragma once

#include <gtest/gtest.h>

#include "runctl/errtext.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace zvtest {

class UnitTest : public ::testing::Test {
public:
    TestEnv env;
    zv::ErrText err;
    int unit = 0;

    void SetUp() override {
        env.startState();
        zv::QVUNIT("new", unit, err);
    }
};

}  // namespace zvtest
