/*
 * Reads an emitter's recipe from XML and runs its particles in fixed time steps. The constructor
 * loads the recipe and schedules step(), which emits what the rate owes, moves the particles and
 * removes the expired ones; draw() only reads the result. Each particle picks its motion, life,
 * scale and opacity at birth, while picture, colour and blending stay shared in the recipe.
 */
#include "engine/scene/particle_system.h"

#include "engine/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/xml.h"

namespace engine {
namespace {

constexpr double kMaxParticles = 4000;

}  // namespace

ParticleSystem::ParticleSystem(const std::string& file) : random_(director().scheduler().armedCount()) {
    // If reading throws, recipe_ keeps its default rate of 0, so step() still runs but emits
    // nothing.
    trap([&] { recipe_ = naming(file, [&] { return readRecipe(file); }); });
    schedule(0, [this] { step(); });
}

ParticleSystem::Recipe ParticleSystem::readRecipe(const std::string& file) {
    const pugi::xml_document document = parseXml(director().files().read(file), "emitter");
    const pugi::xml_node root = document.document_element();
    // A missing element or attribute falls back to the default, since pugixml answers for empty
    // handles too.
    const auto range = [&](const char* name, double otherwise = 0) {
        const pugi::xml_node element = root.child(name);
        return Range{element.attribute("value").as_double(otherwise), element.attribute("spread").as_double()};
    };
    const Color color = Color::parse(root.attribute("color").as_string("#ffffff"));
    return {.picture = Picture(root.attribute("image").value()),
            .color = color,
            .additive = root.attribute("additive").as_bool(),
            .rate = root.attribute("rate").as_double(),
            .duration = root.attribute("duration").as_double(-1),
            .life = range("life", 1),
            .x = range("x"),
            .y = range("y"),
            .angle = range("angle"),
            .speed = range("speed"),
            .gravityX = range("gravityX"),
            .gravityY = range("gravityY"),
            .startScale = range("startScale", 1),
            .endScale = range("endScale", 1),
            .startOpacity = range("startOpacity", 1),
            .endOpacity = range("endOpacity", 1),
            .rotation = range("rotation"),
            .spin = range("spin")};
}

void ParticleSystem::step() {
    age_ += kStepSeconds;
    // A negative duration, the default, never ends the emission.
    if (recipe_.duration >= 0 && age_ > recipe_.duration) stopEmitting();
    // Fractions carry over: at 1.5 particles a step, one is emitted, then two. At the cap the room
    // is 0, which drops the debt, so no burst follows when places come free.
    owed_ = std::min(owed_ + recipe_.rate * kStepSeconds, kMaxParticles - particles_.size());
    for (; owed_ >= 1; --owed_) emit();

    for (Particle& particle : particles_) {
        particle.age += kStepSeconds;
        particle.velocity += particle.gravity * kStepSeconds;
        particle.offset += particle.velocity * kStepSeconds;
    }
    // Also removes a particle whose life is zero, negative or NaN in the step of its birth, so
    // draw() divides by a positive life and t stays below 1.
    std::erase_if(particles_, [](const Particle& particle) { return !(particle.age < particle.life); });
}

void ParticleSystem::emit() {
    // Value 10 and spread 3 with a draw of 0.25 give 10 + 3 * -0.5 = 8.5.
    const auto pick = [this](Range range) { return range.value + range.spread * (2 * random_.uniform() - 1); };
    const double angle = toRadians(pick(recipe_.angle));
    // Braced initialisers run in order, so the picks use up the random numbers in a fixed
    // sequence.
    particles_.push_back({.birthplace = position(),
                          .offset = {pick(recipe_.x), pick(recipe_.y)},
                          .velocity = Vec2{std::cos(angle), std::sin(angle)} * pick(recipe_.speed),
                          .gravity = {pick(recipe_.gravityX), pick(recipe_.gravityY)},
                          .life = pick(recipe_.life),
                          .startScale = pick(recipe_.startScale),
                          .endScale = pick(recipe_.endScale),
                          .startOpacity = pick(recipe_.startOpacity),
                          .endOpacity = pick(recipe_.endOpacity),
                          .rotation = pick(recipe_.rotation),
                          .spin = pick(recipe_.spin)});
}

void ParticleSystem::draw(DrawList& list, const Pen& pen) const {
    const Transform toParent = toParentTransform();
    const Rect target{-recipe_.picture.size().center(), recipe_.picture.size()};
    for (const Particle& particle : particles_) {
        const double t = particle.age / particle.life;
        const double scale = std::lerp(particle.startScale, particle.endScale, t);
        // The birthplace is in the parent's space, the pen in the node's. Going back through the
        // present transform cancels the emitter's movement since the birth: born at x = 100 with
        // the emitter now at 130, a particle of an unturned, unscaled node without pivot starts
        // from -30.
        const Vec2 place = toParent.unapply(particle.birthplace) + particle.offset;
        Pen own =
            pen.transformed(Transform::of(place, particle.rotation + particle.spin * particle.age, {scale, scale}))
                .tinted(recipe_.color, std::lerp(particle.startOpacity, particle.endOpacity, t));
        own.additive = recipe_.additive;
        recipe_.picture.draw(list, own, target);
    }
}

}  // namespace engine
