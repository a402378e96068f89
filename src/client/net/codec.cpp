/*
 * Turns messages into bytes and back, by way of a second message built at run time wherever the
 * registered descriptors disagree with the compiled classes. `encode` fills that wire message from
 * ours and serializes it; `decode` parses into it and copies the result back. Both get it from the
 * schema, and a null one means that our own class goes to protobuf directly. The schema compares
 * the definitions once for a type and direction, and its findings last until descriptors are
 * registered anew or forgotten.
 */
#include "client/net/codec.h"

#include <fmt/core.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <google/protobuf/dynamic_message.h>

#include <map>
#include <set>

#include "client/net/copy_by_name.h"
#include "engine/core/faults.h"

namespace morvex {

namespace pb = google::protobuf;

namespace {

/// Reading takes a narrower integer field as it stands: a varint reads alike at either width, and our classes hold
/// every integer as 64 bits. Writing must fit the server's width, so there the types must be the same.
enum class Direction { Reading, Writing };

bool readsAlike(pb::FieldDescriptor::Type ours, pb::FieldDescriptor::Type theirs) {
    using Field = pb::FieldDescriptor;
    // Signed kinds pair only with their own encoding. An int32 of -1 is sign-extended on the wire
    // and reads as -1 in an int64, but a sint32 of -1 is the zigzag value 1, which an int64 would
    // read as 1.
    switch (ours) {
        case Field::TYPE_INT64: return theirs == Field::TYPE_INT32;
        case Field::TYPE_UINT64: return theirs == Field::TYPE_UINT32;
        case Field::TYPE_SINT64: return theirs == Field::TYPE_SINT32;
        default: return false;
    }
}

bool hasSameShape(const pb::FieldDescriptor& ours, const pb::FieldDescriptor& theirs, Direction direction) {
    const bool sameType =
        ours.type() == theirs.type() || (direction == Direction::Reading && readsAlike(ours.type(), theirs.type()));
    // An explicit default on either side counts as a difference. An absent field takes the default
    // of the class that reads it, so such a message has to go through `copyByName`, which writes
    // the source's default out as a value.
    return ours.number() == theirs.number() && sameType && ours.is_repeated() == theirs.is_repeated() &&
           !ours.has_default_value() && !theirs.has_default_value();
}

using Comparisons = std::set<std::pair<const pb::Descriptor*, const pb::Descriptor*>>;

bool agree(const pb::Descriptor& ours, const pb::Descriptor& theirs, Direction direction, Comparisons& begun) {
    // A pair that was begun before counts as agreeing. This ends the recursion for a message that
    // contains itself, and hides nothing: a difference found in the first visit still makes that
    // visit return false.
    if (!begun.emplace(&ours, &theirs).second) return true;
    for (int i = 0; i < ours.field_count(); ++i) {
        const pb::FieldDescriptor& field = *ours.field(i);
        const pb::FieldDescriptor* other = theirs.FindFieldByName(field.name());
        if (!other || !hasSameShape(field, *other, direction)) return false;
        // Equal types were established above, so when our field holds a message, the other one
        // does too.
        if (field.message_type() && !agree(*field.message_type(), *other->message_type(), direction, begun))
            return false;
    }
    return true;
}

}  // namespace

class Codec::Schema {
public:
    bool load(const std::string& descriptorSet) {
        pb::FileDescriptorSet set;
        if (!set.ParseFromString(descriptorSet)) return false;
        // All files enter the database before the pool builds the first, because a file may import
        // one that stands later in the set. The pool then yields null for a file that it cannot
        // build. The envelope type is required since no frame can be read without it.
        return std::ranges::all_of(set.file(), [&](const auto& file) { return files_.Add(file); }) &&
               std::ranges::all_of(set.file(), [&](const auto& file) { return pool_.FindFileByName(file.name()); }) &&
               pool_.FindMessageTypeByName("protocol.ClientMessage");
    }

    /// An empty message in the server's form; null when ours serves as that form already.
    std::unique_ptr<Message> newWireMessage(const Message& ours, Direction direction) {
        // The direction is part of the key because one type can agree in one direction only: with
        // our int64 against the server's int32, reading parses straight into our class, while
        // writing needs the wire message.
        const auto key = std::pair(ours.GetDescriptor(), direction);
        // A null is stored as well, so that agreement is not worked out again for each message.
        // When `findPrototype` throws, nothing is stored, and the next call throws again.
        if (!prototypes_.contains(key)) prototypes_.emplace(key, findPrototype(*key.first, direction));
        const Message* prototype = prototypes_.at(key);
        return std::unique_ptr<Message>(prototype ? prototype->New() : nullptr);
    }

private:
    const Message* findPrototype(const pb::Descriptor& ours, Direction direction) {
        const pb::Descriptor* theirs = pool_.FindMessageTypeByName(ours.full_name());
        if (!theirs) throw engine::Error(fmt::format("the descriptor file has no message {}", ours.full_name()));
        Comparisons begun;
        return agree(ours, *theirs, direction, begun) ? nullptr : factory_.GetPrototype(theirs);
    }

    // The order of these members matters: the pool reads from the database and the factory's
    // prototypes use the pool's descriptors, so destruction has to run from the last to the first.
    // The map only points at prototypes that the factory owns.
    pb::SimpleDescriptorDatabase files_;
    pb::DescriptorPool pool_{&files_};
    pb::DynamicMessageFactory factory_;
    std::map<std::pair<const pb::Descriptor*, Direction>, const Message*> prototypes_;
};

// Defined here, where `Schema` is complete, since the header's `unique_ptr` cannot destroy a type
// that is only declared.
Codec::Codec() = default;
Codec::~Codec() = default;

void Codec::registerDescriptors(const std::string& descriptorSet, std::string_view fileName) {
    // Loaded aside and moved in at the end, so a broken file leaves the schema in use as it was.
    auto schema = std::make_unique<Schema>();
    if (!schema->load(descriptorSet)) throw engine::Error(fmt::format("{}: not a valid descriptor file", fileName));
    schema_ = std::move(schema);
}

void Codec::forgetDescriptors() {
    schema_.reset();
}

std::string Codec::encode(const Message& message) const {
    const auto wire = schema_ ? schema_->newWireMessage(message, Direction::Writing) : nullptr;
    // The partial form does not insist on required fields; `decode` is equally lenient.
    if (!wire) return message.SerializePartialAsString();
    copyByName(message, *wire);
    return wire->SerializePartialAsString();
}

bool Codec::decode(const std::string& bytes, Message& message) const {
    bool parsed = false;
    // Looking up the wire message and copying from it can both throw, and here that becomes a
    // false result. Without a wire message the bytes are parsed straight into `message`, so after
    // a failure its content must not be used.
    const bool definitionsFit = engine::trap([&] {
        const auto wire = schema_ ? schema_->newWireMessage(message, Direction::Reading) : nullptr;
        parsed = (wire ? *wire : message).ParsePartialFromString(bytes);
        if (parsed && wire) copyByName(*wire, message);
    });
    return parsed && definitionsFit;
}

std::string messageType(const Message& message) {
    const std::string& name = message.GetDescriptor()->name();
    // Cutting 7 characters off "LoginRequest" and 8 off "LoginResponse" leaves the same "Login",
    // so a request and its reply share one key.
    for (const std::string_view ending : {"Request", "Response"}) {
        if (name.ends_with(ending)) return name.substr(0, name.size() - ending.size());
    }
    throw engine::Error(fmt::format("{} is neither a request nor a reply", name));
}

}  // namespace morvex
