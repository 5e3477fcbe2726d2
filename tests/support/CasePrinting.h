// A table case's PrintTo in one line: its name and the fields that tell it apart, so that a failing
// row reads `ReleasedOffTheButton {press: (30, 50), release: (130, 50), clicks: 0}` and not as the
// raw bytes GoogleTest prints for a struct it does not know.
//   void PrintTo(const ClickCase& c, std::ostream* out) {
//       testing::PrintCase(out, c.name, testing::Field{"press", c.press}, testing::Field{"clicks",
//       c.clicks});
//   }
// The geometry types print as their numbers here only; GoogleTest's own printing of them is left
// alone, so that every file of a test program prints them the same way.
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/Calendar.h"
#include "platform/Math.h"

namespace quillory::testing {

// One named field of a case, held by reference for the length of the PrintCase call.
template <typename Value> struct Field {
    const char* label;
    const Value& value;
};
template <typename Value> Field(const char*, const Value&) -> Field<Value>;

namespace case_printing {

inline void Show(std::ostream& out, Vec2 v) {
    out << "(" << v.x << ", " << v.y << ")";
}
inline void Show(std::ostream& out, const RectF& r) {
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
inline void Show(std::ostream& out, const RectInt& r) {
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
inline void Show(std::ostream& out, const LocalDate& date) {
    out << date.year << "-" << date.month << "-" << date.day;
}
// Strings quoted with their escapes, numbers, bools, optionals: as GoogleTest prints them.
template <typename Value> void Show(std::ostream& out, const Value& value) {
    out << ::testing::PrintToString(value);
}
template <typename Value> void Show(std::ostream& out, const std::vector<Value>& values) {
    out << "{";
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i == 0 ? "" : ", ");
        Show(out, values[i]);
    }
    out << "}";
}

} // namespace case_printing

template <typename... Values>
void PrintCase(std::ostream* out, std::string_view name, const Field<Values>&... fields) {
    *out << name;
    if constexpr (sizeof...(fields) > 0) {
        const char* separator = " {";
        ((*out << separator << fields.label << ": ", case_printing::Show(*out, fields.value),
          separator = ", "),
         ...);
        *out << "}";
    }
}

} // namespace quillory::testing
