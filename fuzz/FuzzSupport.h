#pragma once

#include "model/AppState.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qvx::fuzz {

// Reports a broken property with the input's context and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* property, const QString& detail = {});

// A state as start-up leaves it before reading: defaults in section 0, section 1 empty.
AppState FreshState(const QString& programFolder = QStringLiteral("/nonexistent-fuzz-folder"));

// The fuzzer's bytes read as a text file is: decoded, every line followed by CR LF.
QString TextFileLines(const uint8_t* data, size_t size);

QByteArray Bytes(const uint8_t* data, size_t size);

// "line N: 'a' / 'b'" for the first line in which two texts differ.
QString FirstDifference(const QString& a, const QString& b);

} // namespace qvx::fuzz

#define FUZZ_CHECK(cond, detail)                                                                             \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::qvx::fuzz::Fail(#cond, detail);                                                                \
    } while (false)
