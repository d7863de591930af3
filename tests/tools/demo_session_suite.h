// A stock-set suite whose every test plays on the set through the demo
// recorder's session (the game's subsystems started headless on it, the
// working directory inside it), opened before the test and closed after.
#pragma once

#include <gtest/gtest.h>

#include "mkdata/demos/demos.h"
#include "support/stock_data.h"

class DemoSessionSuite : public StockDataSuite {
protected:
    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        session_ = new stock::DemoSession(data_->path());
    }
    void TearDown() override {
        delete session_;
        session_ = nullptr;
    }

private:
    stock::DemoSession* session_ = nullptr;
};
