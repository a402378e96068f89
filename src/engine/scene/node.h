// The element of the scene graph.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/scheduler.h"
#include "engine/scene/touch.h"

namespace engine {

class Action;
class DrawList;
class Painter;
struct Pen;

/// A parent owns its children. Removing a node ends its life at once (its timers, listeners and handlers fall
/// silent, `Weak` pointers to it are empty), but its memory stays until the frame ends, so it may remove itself.
/// Aligned to a cache line, so that what a frame reads of a node, laid out first, takes as few lines as it can.
class alignas(64) Node : public Lifetime {
public:
    Node();
    virtual ~Node();

    // The tree

    template <std::derived_from<Node> T>
    T& addChild(std::unique_ptr<T> child, std::optional<int> z = {}, std::optional<int> tag = {}) {
        return static_cast<T&>(adopt(std::move(child), z, tag));
    }
    /// Makes a child from its constructor's arguments.
    template <std::derived_from<Node> T, class... Arguments>
    T& add(Arguments&&... arguments) {
        return addChild(std::make_unique<T>(std::forward<Arguments>(arguments)...));
    }
    /// Harmless when the node has no parent (any more).
    void removeFromParent();
    /// Takes the node out of its parent alive, to be added elsewhere.
    std::unique_ptr<Node> detach();
    void removeAllChildren();
    void removeChildByTag(int tag);

    Node* parent() const { return parent_; }
    /// In drawing order. A copy, so children may come and go while it is walked.
    std::vector<Node*> children() const;
    Node* childByTag(int tag) const;
    bool isInside(const Node& ancestor) const;

    /// The first node of that name, here or below. Throws, naming layout and widget, when there is no such `T`.
    template <std::derived_from<Node> T = Node>
    T& find(std::string_view name) {
        T* found = tryFind<T>(name);
        if (!found) failLookup(name);
        return *found;
    }
    template <std::derived_from<Node> T = Node>
    T* tryFind(std::string_view name) {
        return dynamic_cast<T*>(findByName(name));
    }

    // Identity

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return look_.tag; }
    void setTag(int tag) { look_.tag = tag; }
    /// Without its namespace.
    std::string className() const;
    /// The file that a failed lookup below this node names.
    void setLayoutFile(std::string file) { layoutFile_ = std::move(file); }
    /// The text that the node itself shows, if any.
    virtual std::string shownText() const { return {}; }

    /// Screens and dialogs can be closed by whoever comes across them.
    virtual bool isClosable() const { return false; }
    virtual void close() {}

    // Place

    Vec2 position() const { return look_.position; }
    void setPosition(Vec2 position) { look_.position = position; }
    void setPositionX(double x) { look_.position.x = x; }
    void setPositionY(double y) { look_.position.y = y; }
    /// The point of the content, 0 to 1 each way, that stands at the position and that the node turns about.
    Vec2 anchor() const { return look_.anchor; }
    void setAnchor(Vec2 anchor) {
        look_.anchor = anchor;
        look_.placePivot();
    }
    void place(Vec2 position, Vec2 anchor);

    Size contentSize() const { return look_.content.size; }
    /// From here on the size no longer follows the node's picture or text: they are stretched or wrapped to it.
    void setContentSize(Size size);
    /// The content in the node's own coordinates.
    const Rect& contentRect() const { return look_.content; }

    /// A negative scale mirrors the node with its children.
    Vec2 scale() const { return look_.scale; }
    void setScale(double scale) { look_.scale = {scale, scale}; }
    void setScale(Vec2 scale) { look_.scale = scale; }
    void setScaleX(double scale) { look_.scale.x = scale; }
    void setScaleY(double scale) { look_.scale.y = scale; }
    /// Clockwise, in degrees.
    double rotation() const { return look_.rotation; }
    void setRotation(double degrees) {
        look_.rotation = degrees;
        look_.mark(Look::kTurned, degrees != 0 || look_.turn != 0);
    }
    /// About the vertical axis: 0 is face-on, 90 edge-on.
    void setTurn(double degrees) {
        look_.turn = degrees;
        look_.mark(Look::kTurned, degrees != 0 || look_.rotation != 0);
    }
    /// Mirrors the node's own content in place, but not its children.
    bool isFlippedX() const { return look_.flippedX; }
    void setFlippedX(bool flipped) {
        look_.flippedX = flipped;
        look_.mark(Look::kFlipped, flipped || look_.flippedY);
    }
    void setFlippedY(bool flipped) {
        look_.flippedY = flipped;
        look_.mark(Look::kFlipped, flipped || look_.flippedX);
    }

    /// Among siblings; ties are drawn in the order of adding, and a child below 0 lies behind its parent.
    int zOrder() const { return look_.z; }
    void setZOrder(int z);
    /// Above 0, the node and its children are drawn after the rest of the scene, and take touches before it.
    int globalZOrder() const { return look_.globalZ; }
    void setGlobalZOrder(int z) { look_.globalZ = z; }

    Transform toParentTransform() const {
        const double squeeze = look_.turn == 0 ? 1 : std::cos(toRadians(look_.turn));
        return Transform::of(look_.position, look_.rotation, {look_.scale.x * squeeze, look_.scale.y})
            .moved(-look_.pivot);
    }
    Transform toWorldTransform() const;
    Vec2 toWorld(Vec2 local) const { return toWorldTransform().apply(local); }
    Vec2 toLocal(Vec2 world) const { return toWorldTransform().unapply(world); }
    /// The content in the parent's coordinates.
    Rect boundingBox() const { return toParentTransform().boundsOf(look_.content); }
    Rect worldBounds() const { return toWorldTransform().boundsOf(look_.content); }
    virtual bool hitTest(Vec2 world) const { return look_.content.contains(toLocal(world)); }

    // Look

    bool isVisible() const { return look_.visible; }
    void setVisible(bool visible) { look_.visible = visible; }
    /// In the running scene, and neither it nor an ancestor is hidden.
    bool isShown() const;
    /// 0 to 255.
    double opacity() const { return look_.opacity; }
    void setOpacity(double opacity) {
        look_.opacity = opacity;
        look_.mark(Look::kFaded, opacity != 255);
    }
    Color color() const { return look_.color; }
    void setColor(Color tint) {
        look_.color = tint;
        look_.mark(Look::kTinted, !(tint == kWhite));
    }
    /// Whether tint and opacity pass on to the children, as they do unless told otherwise.
    void setCascading(bool cascading) { look_.cascading = cascading; }
    /// Whether the children are cut off at the content's edges, for drawing and for touches.
    bool isClipping() const { return look_.clipping; }
    void setClipping(bool clipping) { look_.clipping = clipping; }

    // Time. A node's actions and timers advance only while it is in the running scene and not paused.

    Timer runAction(const Action& action);
    void stopAllActions();
    bool hasRunningActions() const;
    Timer schedule(double seconds, std::function<void()> callback);
    Timer scheduleOnce(double seconds, std::function<void()> callback);

    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    /// Only this node, not its children.
    void pause() { setPaused(true); }
    void resume() { setPaused(false); }
    void setPausedWithChildren(bool paused);

    // Events. A hidden node takes no touches.

    void addTouchListener(TouchListener listener);
    void removeTouchListeners() { touchListeners_.clear(); }
    void addBackKeyListener(std::function<void()> listener) { backKeyListeners_.push_back(std::move(listener)); }
    /// Called each time the node comes into the running scene.
    void addEnterListener(std::function<void()> listener) { enterListeners_.push_back(std::move(listener)); }
    void addExitListener(std::function<void()> listener) { exitListeners_.push_back(std::move(listener)); }

    /// How many nodes exist.
    static int liveCount();

protected:
    /// Copies the look and the children, but no action, timer or listener.
    Node(const Node& other);
    virtual std::unique_ptr<Node> copy() const { return std::unique_ptr<Node>(new Node(*this)); }

    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onResize() {}
    /// Draws the node's own content, in its own coordinates.
    virtual void draw(DrawList&, const Pen&) const {}
    /// Lets a node restrict what its children cover; undone after them.
    virtual void restrictChildren(Painter&, const Pen&) const {}

    /// The size of the node's picture or text, which holds until `setContentSize`.
    void setNaturalSize(Size size);
    bool hasFixedSize() const { return look_.fixedSize; }
    void setContentOrigin(Vec2 origin) {
        look_.content.origin = origin;
        look_.placePivot();
    }
    /// From here on the only child stands in for this node as the parent of what is added.
    void hostChildrenInFirstChild() { look_.hostsInFirstChild = true; }
    Node& childHost() { return look_.hostsInFirstChild ? *children_.front() : *this; }
    const Node& childHost() const { return look_.hostsInFirstChild ? *children_.front() : *this; }

private:
    friend class Director;
    friend class Input;
    friend class Painter;
    template <std::derived_from<Node> T>
    friend std::unique_ptr<T> clone(const T& node);

    struct Look {
        /// What makes drawing the node more than placing its content, one bit each, kept by the setters so that
        /// drawing tests one byte for the plain case.
        enum Unusual : std::uint8_t { kTurned = 1, kTinted = 2, kFaded = 4, kFlipped = 8 };
        void mark(Unusual part, bool on) {
            unusual = on ? std::uint8_t(unusual | part) : std::uint8_t(unusual & ~part);
        }

        /// The point of the content that stands at the position, kept with the anchor and the content.
        void placePivot() {
            pivot = content.origin + Vec2{anchor.x * content.size.width, anchor.y * content.size.height};
        }

        // What drawing a leaf reads comes first, so that with the node's own first fields it takes two cache lines.
        bool visible = true;
        std::uint8_t unusual = 0;
        bool flippedX = false;
        bool flippedY = false;
        int globalZ = 0;
        Vec2 position;
        Vec2 scale{1, 1};
        Vec2 pivot;
        Rect content;

        Vec2 anchor;
        double rotation = 0;
        double turn = 0;
        double opacity = 255;
        Color color = kWhite;
        bool cascading = true;
        bool clipping = false;
        bool fixedSize = false;
        bool hostsInFirstChild = false;
        int z = 0;
        int tag = 0;
    };

    Node& adopt(std::unique_ptr<Node> child, std::optional<int> z, std::optional<int> tag);
    void attach(std::unique_ptr<Node> child);
    void insertInOrder(std::unique_ptr<Node> child);
    std::unique_ptr<Node> takeOut(const Node& child);
    std::vector<Node*> ownChildren() const;
    std::unique_ptr<Node> checkedCopy() const;
    Node* findByName(std::string_view name);
    [[noreturn]] void failLookup(std::string_view name);
    void setPaused(bool paused);
    void enter();
    void exit();
    void endLifeWithChildren();

    // What a frame's step and drawing read comes first: the flag that gates the timers beside the position that
    // actions move, then the look and the children.
    bool running_ = false;
    bool paused_ = false;
    bool advancing_ = false;
    /// Whether there are no children, as for most nodes; kept with them, so that drawing a leaf reads no further.
    bool leaf_ = true;
    Look look_;
    /// Always in drawing order.
    std::vector<std::unique_ptr<Node>> children_;
    Node* parent_ = nullptr;
    unsigned arrival_ = 0;
    unsigned arrivals_ = 0;
    std::string name_;
    std::string layoutFile_;
    std::vector<Timer> actions_;
    std::vector<std::shared_ptr<const TouchListener>> touchListeners_;
    std::vector<std::function<void()>> backKeyListeners_;
    std::vector<std::function<void()>> enterListeners_;
    std::vector<std::function<void()>> exitListeners_;
};

/// A deep copy of how the node looks. Throws for a class that does not override `copy`.
template <std::derived_from<Node> T>
std::unique_ptr<T> clone(const T& node) {
    return std::unique_ptr<T>(static_cast<T*>(static_cast<const Node&>(node).checkedCopy().release()));
}

}  // namespace engine
