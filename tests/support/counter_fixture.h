#pragma once

#include <memory>

#include "pos/login.h"
#include "support/harness.h"

// A test with the counter open, as the windows it opens need their opener.
class CounterFixture : public AppTest {
protected:
    void TearDown() override {
        m_counter.reset();
        AppTest::TearDown();
    }
    // A new counter, shown: it reads its settings and the open ticket.
    TFrmLogin& openCounter() {
        m_counter = std::make_unique<TFrmLogin>();
        m_counter->show();
        return *m_counter;
    }

private:
    std::unique_ptr<TFrmLogin> m_counter;
};
