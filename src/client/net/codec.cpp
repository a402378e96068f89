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

bool hasSameShape(const pb::FieldDescriptor& ours, const pb::FieldDescriptor& theirs) {
    return ours.number() == theirs.number() && ours.type() == theirs.type() &&
           ours.is_repeated() == theirs.is_repeated() && !ours.has_default_value() && !theirs.has_default_value();
}

using Comparisons = std::set<std::pair<const pb::Descriptor*, const pb::Descriptor*>>;

bool agree(const pb::Descriptor& ours, const pb::Descriptor& theirs, Comparisons& begun) {
    if (!begun.emplace(&ours, &theirs).second) return true;
    for (int i = 0; i < ours.field_count(); ++i) {
        const pb::FieldDescriptor& field = *ours.field(i);
        const pb::FieldDescriptor* other = theirs.FindFieldByName(field.name());
        if (!other || !hasSameShape(field, *other)) return false;
        if (field.message_type() && !agree(*field.message_type(), *other->message_type(), begun)) return false;
    }
    return true;
}

}  // namespace

class Codec::Schema {
public:
    bool load(const std::string& descriptorSet) {
        pb::FileDescriptorSet set;
        if (!set.ParseFromString(descriptorSet)) return false;
        return std::ranges::all_of(set.file(), [&](const auto& file) { return files_.Add(file); }) &&
               std::ranges::all_of(set.file(), [&](const auto& file) { return pool_.FindFileByName(file.name()); }) &&
               pool_.FindMessageTypeByName("protocol.ClientMessage");
    }

    /// An empty message in the server's form; null when ours is that form already.
    std::unique_ptr<Message> newWireMessage(const Message& ours) {
        const pb::Descriptor* descriptor = ours.GetDescriptor();
        if (!prototypes_.contains(descriptor)) prototypes_.emplace(descriptor, findPrototype(*descriptor));
        const Message* prototype = prototypes_.at(descriptor);
        return std::unique_ptr<Message>(prototype ? prototype->New() : nullptr);
    }

private:
    const Message* findPrototype(const pb::Descriptor& ours) {
        const pb::Descriptor* theirs = pool_.FindMessageTypeByName(ours.full_name());
        if (!theirs) throw engine::Error(fmt::format("the descriptor file has no message {}", ours.full_name()));
        Comparisons begun;
        return agree(ours, *theirs, begun) ? nullptr : factory_.GetPrototype(theirs);
    }

    pb::SimpleDescriptorDatabase files_;
    pb::DescriptorPool pool_{&files_};
    pb::DynamicMessageFactory factory_;
    std::map<const pb::Descriptor*, const Message*> prototypes_;
};

Codec::Codec() = default;
Codec::~Codec() = default;

void Codec::registerDescriptors(const std::string& descriptorSet, std::string_view fileName) {
    auto schema = std::make_unique<Schema>();
    if (!schema->load(descriptorSet)) throw engine::Error(fmt::format("{}: not a valid descriptor file", fileName));
    schema_ = std::move(schema);
}

void Codec::forgetDescriptors() {
    schema_.reset();
}

std::string Codec::encode(const Message& message) const {
    const auto wire = schema_ ? schema_->newWireMessage(message) : nullptr;
    if (!wire) return message.SerializePartialAsString();
    copyByName(message, *wire);
    return wire->SerializePartialAsString();
}

bool Codec::decode(const std::string& bytes, Message& message) const {
    bool parsed = false;
    const bool definitionsFit = engine::trap([&] {
        const auto wire = schema_ ? schema_->newWireMessage(message) : nullptr;
        parsed = (wire ? *wire : message).ParsePartialFromString(bytes);
        if (parsed && wire) copyByName(*wire, message);
    });
    return parsed && definitionsFit;
}

std::string messageType(const Message& message) {
    const std::string& name = message.GetDescriptor()->name();
    for (const std::string_view ending : {"Request", "Response"}) {
        if (name.ends_with(ending)) return name.substr(0, name.size() - ending.size());
    }
    throw engine::Error(fmt::format("{} is neither a request nor a reply", name));
}

}  // namespace morvex
