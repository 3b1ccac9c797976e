/*
 * Writes numbers and values as text and orders values for sorting. Value::to_text passes numbers
 * to number_to_text, which rounds to two decimals, while number_to_exact_text keeps every digit
 * needed to read the same number back. value_less compares types first and looks at contents only
 * when both types match.
 */
#include "platform/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

const std::string& Value::text() const {
    static const std::string empty;
    return type_ == Type::Text ? str_ : empty;
}

std::string number_to_text(double n) {
    if (std::isnan(n)) return "nan";
    if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
    double r = std::round(n);
    if (r == n && std::fabs(n) < 1e15) {
        char buf[32];
        // -0.0 passes the whole-number test too; writing 0.0 for it avoids "-0".
        std::snprintf(buf, sizeof buf, "%.0f", n == 0 ? 0.0 : n);
        return buf;
    }
    // The largest double has 309 digits before the point.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", n);
    // The point stops the stripping, so 1e15, printed as "1000000000000000.00", keeps its own
    // zeros.
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // -0.001 prints as "-0.00" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string number_to_exact_text(double n) {
    if (std::isnan(n)) return "nan";
    if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

std::string Value::to_text() const {
    switch (type_) {
    case Type::Undefined: return "undefined";
    case Type::Number: return number_to_text(num_);
    case Type::Text: return str_;
    }
    return {};
}

bool value_less(const Value& a, const Value& b) {
    if (a.type_ != b.type_) return a.type_ < b.type_;
    if (a.type_ == Value::Type::Number) {
        // NaN sorts below every other number, so that a sort stays a strict weak order.
        const bool a_nan = std::isnan(a.num_), b_nan = std::isnan(b.num_);
        if (a_nan || b_nan) return a_nan && !b_nan;
        return a.num_ < b.num_;
    }
    if (a.type_ == Value::Type::Text) return a.str_ < b.str_;
    return false;
}

}  // namespace plat
