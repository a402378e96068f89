// A picture in the scene.
#pragma once

#include "engine/graphics/picture.h"
#include "engine/scene/node.h"

namespace engine {

/// Anchored at its centre.
class Sprite : public Node {
public:
    /// A sheet frame or a picture file.
    explicit Sprite(const std::string& image = {});

    const std::string& image() const { return picture_.name(); }
    void setImage(const std::string& image);
    void setAdditive(bool additive) { additive_ = additive; }
    /// Draws with a program from the resources, whose uniform of that name samples the second picture file.
    void setShader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& secondUniform,
                   const std::string& secondPicture);

protected:
    std::unique_ptr<Node> copy() const override { return std::make_unique<Sprite>(*this); }
    void draw(DrawList& list, const Pen& pen) const override;

private:
    /// With the sprite's own blending or program, which few have; kept apart so that the usual case stays short.
    [[gnu::noinline]] void drawOwnWay(DrawList& list, const Pen& pen) const;

    // What drawing reads comes first, in one cache line: the texture and where the picture's frame lies in it, which
    // change only with the picture, then how it is drawn.
    const Texture* texture_ = nullptr;
    DrawList::TexCoords source_{};
    bool additive_ = false;
    std::shared_ptr<const Shader> shader_;
    Picture picture_;
};

}  // namespace engine
