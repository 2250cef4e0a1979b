#pragma once

#include <QTest>

#include "tests/support/SpinUntil.h"

// QTRY_VERIFY and QTRY_COMPARE wait through QTest::qWait, which starves Qt
// WebEngine's message pump: a page load then takes seconds instead of tens of
// milliseconds. These wait the way spinUntil does, with the same bound.
#define SPIN_VERIFY2(expr, message)                                                                \
    QVERIFY2(::sumberlaras::testing::spinUntil([&] { return bool(expr); }), message)
#define SPIN_VERIFY(expr) SPIN_VERIFY2(expr, #expr)
#define SPIN_COMPARE(actual, expected)                                                             \
    do {                                                                                           \
        ::sumberlaras::testing::spinUntil([&] { return (actual) == (expected); });                 \
        QCOMPARE(actual, expected);                                                                \
    } while (false)
