/*
 * Works out a formula while reading it, without building a tree. `Parser` moves the caller's view
 * forward as it reads and hands each value back as text; `number` and `text` convert at each
 * arithmetic step. The nesting of its methods follows how tightly operators bind, from
 * `expression` down through the levels of `kOperators` to `operand`. Since reading and computing
 * are one, both branches of `?:` and both sides of `||` and `&&` are evaluated, and an error in
 * the one not chosen still throws.
 */
#include "respack/core/expression.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace respack {
namespace {

using Arguments = std::vector<std::string>;

double number(const std::string& value) {
    if (const auto parsed = asNumber(value)) return *parsed;
    throw std::runtime_error(fmt::format("'{}' is not a number", value));
}

// Rounds to four decimals, so 2 / 3 gives 0.6667. Adding 0.0 turns a negative zero into zero,
// since `isTrue` would take "-0" for true.
std::string text(double value) {
    return fmt::format("{}", std::round(value * 10000) / 10000 + 0.0);
}

// A share of 0 gives `from` and 1 gives `to`: half way from #000000 to #ff8000 the channels are
// 127.5, 64 and 0, which make #804000. With a share beyond that range, each channel is clamped.
std::string mix(const std::string& from, const std::string& to, double share) {
    for (const std::string& color : {from, to}) {
        if (color.size() != 7 || color[0] != '#') throw std::runtime_error(fmt::format("'{}' is not #rrggbb", color));
    }
    std::string mixed = "#";
    for (const int at : {1, 3, 5}) {
        const double channel =
            std::lerp(std::stoi(from.substr(at, 2), nullptr, 16), std::stoi(to.substr(at, 2), nullptr, 16), share);
        mixed += fmt::format("{:02x}", std::clamp(std::lround(channel), 0L, 255L));
    }
    return mixed;
}

/// From 0 up to 1, and always the same for the same arguments.
double scatter(const Arguments& seeds) {
    uint64_t state = 0x9e3779b97f4a7c15;
    for (const std::string& seed : seeds) {
        // The comma ends each seed, so that (ab, c) and (a, bc) give different streams of bytes.
        for (const unsigned char byte : seed + ",") {
            state = (state ^ byte) * 0xbf58476d1ce4e5b9;
            state ^= state >> 29;
        }
    }
    return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
}

std::string call(std::string_view name, const Arguments& a) {
    const auto is = [&](std::string_view function, size_t count) { return name == function && a.size() == count; };
    constexpr double kDegree = std::numbers::pi / 180;
    if (is("lighter", 2)) return mix(a[0], "#ffffff", number(a[1]));
    if (is("darker", 2)) return mix(a[0], "#000000", number(a[1]));
    if (is("mix", 3)) return mix(a[0], a[1], number(a[2]));
    if (is("sin", 1)) return text(std::sin(number(a[0]) * kDegree));
    if (is("cos", 1)) return text(std::cos(number(a[0]) * kDegree));
    if (is("abs", 1)) return text(std::abs(number(a[0])));
    if (is("floor", 1)) return text(std::floor(number(a[0])));
    if (is("min", 2)) return text(std::min(number(a[0]), number(a[1])));
    if (is("max", 2)) return text(std::max(number(a[0]), number(a[1])));
    // Counts characters of UTF-8, not bytes, by leaving out continuation bytes.
    if (is("length", 1)) return text(std::ranges::count_if(a[0], [](char c) { return (c & 0xc0) != 0x80; }));
    if (name == "random") return text(scatter(a));
    // The index wraps round the choices: pick(4, 'a', 'b', 'c') takes 1 + 4 % 3 = 2, which is 'b'.
    if (name == "pick" && a.size() > 1) return a[1 + static_cast<size_t>(std::abs(number(a[0]))) % (a.size() - 1)];
    throw std::runtime_error(fmt::format("no function {} with {} arguments", name, a.size()));
}

std::string apply(std::string_view op, const std::string& left, const std::string& right) {
    if (op == "||") return isTrue(left) ? left : right;
    if (op == "&&") return isTrue(left) ? right : left;
    // Equality compares texts: 1.50 == 1.5 is false, while 1.50 + 0 == 1.5 is true because the sum
    // is written anew as 1.5.
    if (op == "==") return text(left == right);
    if (op == "!=") return text(left != right);
    const double a = number(left);
    const double b = number(right);
    if (op == "<=") return text(a <= b);
    if (op == ">=") return text(a >= b);
    switch (op[0]) {
        case '<': return text(a < b);
        case '>': return text(a > b);
        case '+': return text(a + b);
        case '-': return text(a - b);
        case '*': return text(a * b);
    }
    if (b == 0) throw std::runtime_error("division by zero");
    return text(op == "/" ? a / b : std::fmod(a, b));
}

/// From the loosest binding to the tightest.
const std::vector<std::vector<std::string_view>> kOperators = {
    {"||"}, {"&&"}, {"==", "!=", "<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};

class Parser {
public:
    Parser(std::string_view& rest, const Parameters& parameters) : rest_(rest), parameters_(parameters) {}

    std::string expression() {
        const std::string condition = operation(0);
        if (!take("?")) return condition;
        const std::string whenTrue = expression();
        expect(":");
        const std::string whenFalse = expression();
        return isTrue(condition) ? whenTrue : whenFalse;
    }

private:
    // Folds from the left: 10 - 4 - 3 becomes 6 - 3. Signs are tried in the table's order, so `<=`
    // must stand before `<` there, or its `=` would be left behind.
    std::string operation(size_t level) {
        if (level == kOperators.size()) return operand();
        std::string value = operation(level + 1);
        while (true) {
            const auto op = std::ranges::find_if(kOperators[level], [&](std::string_view sign) { return take(sign); });
            if (op == kOperators[level].end()) return value;
            value = apply(*op, value, operation(level + 1));
        }
    }

    // A minus is not part of a word, so negative numbers are made here by negation, and a-b is a
    // subtraction rather than a name.
    std::string operand() {
        if (take("-")) return text(-number(operand()));
        if (take("!")) return text(!isTrue(operand()));
        if (take("(")) return closedBy(")", expression());
        if (take("'")) return closedBy("'", takeWhile([](unsigned char c) { return c != '\''; }));
        const std::string word =
            takeWhile([](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '#'; });
        if (word.empty()) throw std::runtime_error(fmt::format("a value is missing before '{}'", rest_));
        if (word[0] == '#' || asNumber(word)) return word;
        if (take("(")) return call(word, arguments());
        return parameter(word);
    }

    std::string parameter(const std::string& name) {
        const auto found = parameters_.find(name);
        if (take("??")) {
            const std::string fallback = operand();
            return found == parameters_.end() ? fallback : found->second;
        }
        if (found == parameters_.end()) throw std::runtime_error("no parameter named " + name);
        return found->second;
    }

    Arguments arguments() {
        Arguments values;
        do values.push_back(expression());
        while (take(","));
        expect(")");
        return values;
    }

    std::string takeWhile(bool (*belongs)(unsigned char)) {
        const std::string taken(rest_.begin(), std::ranges::find_if_not(rest_, belongs));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    bool take(std::string_view token) {
        // Spaces go even when the token does not follow. `evaluate` relies on this, as spaces
        // after the formula would otherwise count as left over.
        takeWhile([](unsigned char c) { return std::isspace(c) != 0; });
        if (!rest_.starts_with(token)) return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    void expect(std::string_view token) {
        if (!take(token)) throw std::runtime_error(fmt::format("{} is missing before '{}'", token, rest_));
    }

    std::string closedBy(std::string_view token, std::string value) {
        expect(token);
        return value;
    }

    std::string_view& rest_;
    const Parameters& parameters_;
};

}  // namespace

// Null, arrays and nested objects are passed over and leave the value in `base` as it was. Truth
// values become "true" and "false", which `isTrue` understands but `number` rejects.
Parameters withMembers(Parameters base, const Json& object) {
    for (const auto& [name, value] : object.items()) {
        if (value.is_string()) base[name] = value.get<std::string>();
        if (value.is_number() || value.is_boolean()) base[name] = value.dump();
    }
    return base;
}

std::string takeExpression(std::string_view& text, const Parameters& parameters) {
    return Parser(text, parameters).expression();
}

std::string evaluate(std::string_view text, const Parameters& parameters) {
    std::string value = takeExpression(text, parameters);
    if (!text.empty()) throw std::runtime_error(fmt::format("'{}' is left over", text));
    return value;
}

bool isTrue(std::string_view value) {
    return !value.empty() && value != "0" && value != "false";
}

std::optional<double> asNumber(std::string_view value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(value.begin(), value.end(), parsed);
    // The whole text has to be a number, so "1.5px" is none. Infinity and NaN are turned away too,
    // which leaves `inf` and `nan` free as parameter names.
    if (error != std::errc() || end != value.end() || !std::isfinite(parsed)) return std::nullopt;
    return parsed;
}

}  // namespace respack
