#pragma once
// A Value is what every table cell, map entry, list item and script argument holds:
// a number, a text, or undefined. Handles of tables, maps, surfaces, sounds and scripts are
// numbers too, so they can sit in cells.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class Value {
public:
    enum class Type : std::uint8_t { Undefined, Number, Text };

    Value() = default;
    Value(double n) : type_(Type::Number), num_(n) {}
    Value(int n) : type_(Type::Number), num_(n) {}
    Value(long n) : type_(Type::Number), num_(static_cast<double>(n)) {}
    Value(long long n) : type_(Type::Number), num_(static_cast<double>(n)) {}
    Value(unsigned n) : type_(Type::Number), num_(n) {}
    Value(unsigned long n) : type_(Type::Number), num_(static_cast<double>(n)) {}
    Value(unsigned long long n) : type_(Type::Number), num_(static_cast<double>(n)) {}
    Value(bool b) : type_(Type::Number), num_(b ? 1.0 : 0.0) {}
    Value(std::string s) : type_(Type::Text), str_(std::move(s)) {}
    Value(std::string_view s) : type_(Type::Text), str_(s) {}
    Value(const char* s) : type_(Type::Text), str_(s ? s : "") {}

    static Value undefined() { return Value(); }

    Type type() const { return type_; }
    bool is_undefined() const { return type_ == Type::Undefined; }
    bool is_number() const { return type_ == Type::Number; }
    bool is_text() const { return type_ == Type::Text; }

    // The number; 0 for a text or undefined.
    double num() const { return type_ == Type::Number ? num_ : 0.0; }
    // The number truncated toward zero, as an index or handle; NaN reads as 0 and numbers
    // beyond the int range as its nearest end (a plain cast of those is undefined).
    int as_int() const {
        if (type_ != Type::Number || !(num_ == num_)) return 0;
        if (num_ >= 2147483647.0) return 2147483647;
        if (num_ <= -2147483648.0) return -2147483647 - 1;
        return static_cast<int>(num_);
    }
    // The text; "" for a number or undefined. Use to_text() to write a number as text.
    const std::string& text() const;
    // Truthiness as the engine uses it: a number above 0.5 is true; texts and undefined are false.
    bool truthy() const { return type_ == Type::Number && num_ > 0.5; }

    // Writes the value as a text: integers without a decimal point, other numbers with up to
    // two decimals ("1.50" becomes "1.5"), texts as they are, undefined as "undefined".
    std::string to_text() const;

    // Equality by type and value: a text never equals a number.
    friend bool operator==(const Value& a, const Value& b) {
        if (a.type_ != b.type_) return false;
        switch (a.type_) {
        case Type::Undefined: return true;
        case Type::Number: return a.num_ == b.num_;
        case Type::Text: return a.str_ == b.str_;
        }
        return false;
    }
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

    // Ordering used by sorts: undefined < numbers < texts; numbers by value (NaN below all
    // others), texts bytewise.
    friend bool value_less(const Value& a, const Value& b);

private:
    Type type_ = Type::Undefined;
    double num_ = 0.0;
    std::string str_;
};

bool value_less(const Value& a, const Value& b);

// Writes a number as text by the one rule above.
std::string number_to_text(double n);
// Writes a number in the shortest form that reads back as exactly the same number ("0.1",
// "1e+300", "-0"; "nan", "inf" and "-inf" for the others), for texts that are read back.
std::string number_to_exact_text(double n);

}  // namespace plat
