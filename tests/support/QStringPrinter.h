#pragma once
// Google Test shows a QString in a failure as its text in quotes (it would show its bytes).
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
