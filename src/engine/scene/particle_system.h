// An emitter of small moving pictures: rain, snow, sparks.
#pragma once

#include "engine/core/random.h"
#include "engine/graphics/picture.h"
#include "engine/scene/node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    /// Starts emitting. A file that cannot be read is reported as a fault and emits nothing.
    explicit ParticleSystem(const std::string& file);

    /// The particles in the air live on.
    void stopEmitting() { recipe_.rate = 0; }
    size_t particleCount() const { return particles_.size(); }

protected:
    void draw(DrawList& list, const Pen& pen) const override;

private:
    struct Range {
        double value = 0;
        double spread = 0;
    };
    struct Recipe {
        Picture picture;
        Color color;
        bool additive = false;
        double rate = 0;
        double duration = -1;
        Range life, x, y, angle, speed, gravityX, gravityY, startScale, endScale, startOpacity, endOpacity, rotation,
            spin;
    };
    struct Particle {
        /// Where the emitter stood at the particle's birth.
        Vec2 birthplace;
        Vec2 offset, velocity, gravity;
        double life, startScale, endScale, startOpacity, endOpacity, rotation, spin;
        double age = 0;
    };

    static Recipe readRecipe(const std::string& file);
    void step();
    void emit();

    Recipe recipe_;
    std::vector<Particle> particles_;
    double owed_ = 0;
    double age_ = 0;
    /// Its own, so that decoration never changes the game's draws.
    Random random_;
};

}  // namespace engine
