#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/script.h"

using namespace plat;

namespace {

Value count_args(ScriptArgs args) { return static_cast<int>(args.size()); }
Value sum_args(ScriptArgs args) {
    double s = 0;
    for (auto& a : args) s += a.num();
    return s;
}

}  // namespace

TEST(Script, SameFunctionSameNumberAndNamesKept) {
    int a = script_ref(count_args, "count_args");
    EXPECT_EQ(script_ref(count_args), a);  // an empty name keeps the old one
    EXPECT_EQ(script_name(a), "count_args");
    int b = script_ref(sum_args, "sum_args");
    EXPECT_NE(a, b);
    EXPECT_EQ(script_find("sum_args"), b);
    EXPECT_EQ(script_find("nothing"), -1);
    EXPECT_EQ(script_ref(nullptr), -1);

    std::vector<Value> args{1, 2, 3.5};
    EXPECT_EQ(script_call(b, args), Value(6.5));
}

TEST(Script, CallsUpToThirtyTwoArguments) {
    int a = script_ref(count_args);
    std::vector<Value> args(max_script_args, Value(1));
    EXPECT_EQ(script_call(a, args), Value(32));
    args.push_back(1);
    EXPECT_TRUE(script_call(a, args).is_undefined());
    EXPECT_EQ(script_call(a), Value(0));
}

TEST(Script, ReferencesThatNameNothing) {
    int a = script_ref(count_args);
    // Values that are not a script number: none of them calls anything. 0 is the default of a
    // new table cell, so it never names a script, even once scripts are registered.
    for (const Value& bad : {Value(), Value(0), Value(-1), Value(-4), Value(1e9), Value(a + 0.5),
                             Value(std::to_string(a)), Value(std::nan(""))}) {
        SCOPED_TRACE(bad.to_text());
        EXPECT_FALSE(script_exists(bad));
        EXPECT_TRUE(script_call(bad).is_undefined());
        EXPECT_EQ(script_name(bad), "");
    }
    EXPECT_TRUE(script_exists(a));
}

TEST(Script, ClosureThatAddsScriptsWhileRunning) {
    // Adding many scripts from inside a running closure must not move the running one.
    int captured = 7;
    int outer = script_add(
        [&](ScriptArgs) -> Value {
            for (int i = 0; i < 1000; ++i) script_add([](ScriptArgs) { return Value(); });
            return captured;
        },
        "outer");
    EXPECT_NE(script_add([](ScriptArgs) { return Value(); }), outer);
    EXPECT_EQ(script_call(outer), Value(7));
    EXPECT_EQ(script_name(outer), "outer");
}
