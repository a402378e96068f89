/*
 * Copies a message into another definition of the same message through reflection, field name by
 * field name and down into nested messages. `copyByName` clears the target and walks the source's
 * fields, `copyField` checks that a pair can convert and picks the values to carry, and
 * `copyValue` moves one of them. Numbers pass through one wide type, so no conversion is needed
 * for each pair of types. An error leaves the target partly filled.
 */
#include "client/net/copy_by_name.h"

#include <fmt/core.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/faults.h"

namespace morvex {
namespace {

using Field = google::protobuf::FieldDescriptor;
/// Wide enough for every kind of number that a field can hold.
using Number = long double;

/// The index of the one value of a field that is not repeated.
constexpr int kSingle = -1;

// A field converts only to one of its own kind, whatever the exact types are.
enum class Kind { Number, Text, Record };

Kind kindOf(const Field* field) {
    if (field->cpp_type() == Field::CPPTYPE_MESSAGE) return Kind::Record;
    // Strings and bytes share one C++ type and so count as text alike; bools and enums count as
    // numbers.
    return field->cpp_type() == Field::CPPTYPE_STRING ? Kind::Text : Kind::Number;
}

// Brings a number into the range of `T`: for an int32, 3000000000 becomes 2147483647, and for a
// uint32, -5 becomes 0. A fraction is cut off for integers, so 2.9 becomes 2. NaN has to be caught
// first, because clamping lets it through and its cast to an integer is undefined.
template <class T>
T clamped(Number number) {
    using Limits = std::numeric_limits<T>;
    return std::isnan(number) ? T{} : static_cast<T>(std::clamp<Number>(number, Limits::lowest(), Limits::max()));
}

// Reflection has a function of its own for each type, and another for repeated fields.
#define READ(Type)                                                    \
    (index == kSingle ? from.GetReflection()->Get##Type(from, source) \
                      : from.GetReflection()->GetRepeated##Type(from, source, index))
// Both macros use the parameter names of the functions around them, so `from`, `source`, `index`,
// `to` and `target` must keep their names there. A repeated target is appended to, which keeps the
// source's order.
#define WRITE(Type, value)                                                     \
    (target->is_repeated() ? to.GetReflection()->Add##Type(&to, target, value) \
                           : to.GetReflection()->Set##Type(&to, target, value))

Number readNumber(const Message& from, const Field* source, int index) {
    switch (source->cpp_type()) {
        case Field::CPPTYPE_INT32: return READ(Int32);
        case Field::CPPTYPE_INT64: return READ(Int64);
        case Field::CPPTYPE_UINT32: return READ(UInt32);
        case Field::CPPTYPE_UINT64: return READ(UInt64);
        case Field::CPPTYPE_FLOAT: return READ(Float);
        case Field::CPPTYPE_DOUBLE: return READ(Double);
        case Field::CPPTYPE_BOOL: return READ(Bool);
        // Only enums are left here, since `copyValue` sends text and records elsewhere. They
        // travel as their number, not their name.
        default: return READ(EnumValue);
    }
}

void writeNumber(Message& to, const Field* target, Number number) {
    switch (target->cpp_type()) {
        case Field::CPPTYPE_INT32: return WRITE(Int32, clamped<int32_t>(number));
        case Field::CPPTYPE_INT64: return WRITE(Int64, clamped<int64_t>(number));
        case Field::CPPTYPE_UINT32: return WRITE(UInt32, clamped<uint32_t>(number));
        case Field::CPPTYPE_UINT64: return WRITE(UInt64, clamped<uint64_t>(number));
        case Field::CPPTYPE_FLOAT: return WRITE(Float, clamped<float>(number));
        case Field::CPPTYPE_DOUBLE: return WRITE(Double, clamped<double>(number));
        // Anything but zero is true, even 0.5, which a cast by way of an integer would lose.
        case Field::CPPTYPE_BOOL: return WRITE(Bool, number != 0);
        default: return WRITE(EnumValue, clamped<int>(number));
    }
}

void copyValue(const Message& from, const Field* source, int index, Message& to, const Field* target) {
    const auto& writer = *to.GetReflection();
    // Looking at the source alone is enough, because `copyField` has already refused a target of
    // another kind.
    switch (kindOf(source)) {
        case Kind::Number: return writeNumber(to, target, readNumber(from, source, index));
        case Kind::Text: return WRITE(String, READ(String));
        case Kind::Record:
            // Asking for the target's nested message also creates it, so a nested message that is
            // present but empty stays present.
            return copyByName(READ(Message), target->is_repeated() ? *writer.AddMessage(&to, target)
                                                                   : *writer.MutableMessage(&to, target));
    }
}

#undef READ
#undef WRITE

void copyField(const Message& from, const Field* source, Message& to, const Field* target) {
    // Checked before looking for a value, so a mismatch throws even when the field is unset or the
    // list is empty.
    if (kindOf(source) != kindOf(target) || source->is_repeated() != target->is_repeated()) {
        throw engine::Error(fmt::format("{} has another type in the descriptor file", source->full_name()));
    }
    const auto& reader = *from.GetReflection();
    if (source->is_repeated()) {
        for (int i = 0; i < reader.FieldSize(from, source); ++i) copyValue(from, source, i, to, target);
    } else if (reader.HasField(from, source) || source->has_default_value()) {
        // An unset field with an explicit default is written too: a default of 5 arrives as the
        // value 5, whatever the target's definition would assume. Other unset fields are skipped
        // and stay as `Clear` left them.
        copyValue(from, source, kSingle, to, target);
    }
}

}  // namespace

void copyByName(const Message& from, Message& to) {
    // Repeated fields are appended to and unset ones skipped, so old content would otherwise mix
    // with the new. The two arguments must therefore be different objects.
    to.Clear();
    for (int i = 0; i < from.GetDescriptor()->field_count(); ++i) {
        const Field* source = from.GetDescriptor()->field(i);
        if (const Field* target = to.GetDescriptor()->FindFieldByName(source->name())) {
            copyField(from, source, to, target);
        }
    }
}

}  // namespace morvex
