#pragma once
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "support/LogLines.h"

// Runs `statement`, which breaks the invariant whose condition reads `text`. Where checks abort
// (debug and sanitizer builds) it must die saying so; elsewhere it must log it as one error and go
// on, and the test then checks the fallback under `if (!engine::ChecksAbort)`.
#define EXPECT_CHECK_FAILS(statement, text)                                                 \
    if constexpr (::engine::ChecksAbort) {                                                  \
        EXPECT_DEATH(statement, text);                                                      \
    } else {                                                                                \
        ::support::LogLines checkLog;                                                       \
        statement;                                                                          \
        EXPECT_EQ(checkLog.Count(::engine::LogLevel::Error, "Broken invariant: " text), 1u) \
            << checkLog.Text(::engine::LogLevel::Error);                                    \
    }
