/*
 * Keeps the tree of nodes and carries changes of it through to running state, timers and
 * listeners. Adding a child goes through `adopt`, `attach` and `insertInOrder`, and a child
 * attached to a running parent enters at once; detaching takes it out of the list and then makes
 * it exit. Children stay sorted by z order and arrival, which insertion relies on. Actions and
 * timers go to the director's scheduler with the address of `advancing_`, the flag that entering,
 * leaving and pausing keep up to date.
 */
#include "engine/scene/node.h"

#include <cxxabi.h>

#include <utility>

#include "engine/director.h"
#include "engine/scene/action.h"

namespace engine {
namespace {

int liveNodes = 0;

/// Takes a copy, since a listener may add another.
void notify(std::vector<std::function<void()>> listeners) {
    for (const auto& listener : listeners) trap(listener);
}

}  // namespace

Node::Node() {
    ++liveNodes;
}

Node::Node(const Node& other)
    : Lifetime(other), look_(other.look_), name_(other.name_), layoutFile_(other.layoutFile_) {
    // The children are walked in drawing order and numbered afresh from 1, so ties in z order keep
    // their order in the copy.
    for (const auto& child : other.children_) attach(child->checkedCopy());
    ++liveNodes;
}

Node::~Node() {
    --liveNodes;
}

int Node::liveCount() {
    return liveNodes;
}

std::unique_ptr<Node> Node::checkedCopy() const {
    auto twin = copy();
    // A class that inherits `copy` would yield an object of its base class, without its own part;
    // comparing the dynamic types catches that.
    if (const Node& made = *twin; typeid(made) != typeid(*this)) throw Error(className() + " cannot be cloned");
    return twin;
}

Node& Node::adopt(std::unique_ptr<Node> child, std::optional<int> z, std::optional<int> tag) {
    if (!child) throw Error(className() + ": no node to add");
    Node& added = *child;
    // Set before attaching, since the z order decides where the child is inserted.
    if (z) added.look_.z = *z;
    if (tag) added.look_.tag = *tag;
    childHost().attach(std::move(child));
    return added;
}

void Node::attach(std::unique_ptr<Node> child) {
    Node& added = *child;
    added.parent_ = this;
    added.arrival_ = ++arrivals_;
    insertInOrder(std::move(child));
    // A child added to a node whose life has ended shares that fate, with its whole subtree.
    if (!isAlive()) added.endLifeWithChildren();
    if (running_) added.enter();
}

// Sorts by z order, then by arrival. With siblings (0, 1) and (5, 3), a node that arrived second
// and has z 5 has the key (5, 2) and lands between them.
void Node::insertInOrder(std::unique_ptr<Node> child) {
    const auto order = [](const auto& node) { return std::pair(node->look_.z, node->arrival_); };
    const auto place = std::ranges::upper_bound(children_, order(child), {}, order);
    children_.insert(place, std::move(child));
    leaf_ = false;
}

// The node must be one of `children_`: the search result is used without a test for the end.
std::unique_ptr<Node> Node::takeOut(const Node& child) {
    const auto place = std::ranges::find(children_, &child, &std::unique_ptr<Node>::get);
    auto taken = std::move(*place);
    children_.erase(place);
    leaf_ = children_.empty();
    return taken;
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    // Out of the tree before `exit`, so the exit callbacks already see no parent, while `self`
    // keeps the node in existence.
    auto self = std::exchange(parent_, nullptr)->takeOut(*this);
    exit();
    return self;
}

void Node::removeFromParent() {
    if (auto self = detach()) director().discard(std::move(self));
}

void Node::removeAllChildren() {
    for (Node* child : children()) child->removeFromParent();
}

void Node::removeChildByTag(int tag) {
    if (Node* child = childByTag(tag)) child->removeFromParent();
}

std::vector<Node*> Node::ownChildren() const {
    std::vector<Node*> nodes;
    nodes.reserve(children_.size());
    for (const auto& child : children_) nodes.push_back(child.get());
    return nodes;
}

std::vector<Node*> Node::children() const {
    return childHost().ownChildren();
}

Node* Node::childByTag(int tag) const {
    for (const auto& child : childHost().children_) {
        if (child->tag() == tag) return child.get();
    }
    return nullptr;
}

bool Node::isInside(const Node& ancestor) const {
    return this == &ancestor || (parent_ && parent_->isInside(ancestor));
}

Node* Node::findByName(std::string_view name) {
    if (name_ == name) return this;
    for (const auto& child : children_) {
        if (Node* found = child->findByName(name)) return found;
    }
    return nullptr;
}

void Node::failLookup(std::string_view name) {
    // The layout lies above a widget of it, or just below the screen that holds it.
    std::string layout;
    // The nearest layout file upwards wins, starting with this node; only when there is none are
    // the direct children asked.
    for (const Node* node = this; node && layout.empty(); node = node->parent_) layout = node->layoutFile_;
    for (const auto& child : children_) {
        if (layout.empty()) layout = child->layoutFile_;
    }
    const Node* other = findByName(name);
    throw Error(fmt::format("{}: widget \"{}\" {}", layout.empty() ? className() : layout, name,
                            other ? "is a " + other->className() : "is missing"));
}

std::string Node::className() const {
    // The demangler allocates its result with malloc, hence `std::free` as the deleter.
    const std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
    const std::string_view name = full ? full.get() : "";
    // "engine::LayerColor" gives "LayerColor". Without a colon `rfind` returns npos, and adding 1
    // wraps to 0, which keeps the whole name.
    return std::string(name.substr(name.rfind(':') + 1));
}

void Node::place(Vec2 position, Vec2 anchor) {
    look_.position = position;
    look_.anchor = anchor;
    look_.placePivot();
}

void Node::setContentSize(Size size) {
    look_.fixedSize = true;
    look_.content.size = size;
    look_.placePivot();
    onResize();
}

void Node::setNaturalSize(Size size) {
    if (look_.fixedSize) return;
    look_.content.size = size;
    look_.placePivot();
}

void Node::setZOrder(int z) {
    if (z == look_.z) return;
    look_.z = z;
    // Taken out and inserted again, because the binary search needs the remaining siblings sorted.
    // The arrival number stays, so among equals the node returns to its place by age.
    if (parent_) parent_->insertInOrder(parent_->takeOut(*this));
}

Transform Node::toWorldTransform() const {
    return parent_ ? parent_->toWorldTransform() * toParentTransform() : toParentTransform();
}

bool Node::isShown() const {
    return running_ && look_.visible && (!parent_ || parent_->isShown());
}

Timer Node::runAction(const Action& action) {
    // Drops the timers of actions that are over, so that the list does not grow with each action
    // run.
    std::erase_if(actions_, [](const Timer& timer) { return !timer.isArmed(); });
    auto run = std::make_unique<ActionRun>(*this, action);
    // Moving the pointer leaves the run where it is, so this reference still reaches its timer,
    // which `isStopped` reads, after the scheduler has taken it.
    Timer& timer = run->timer;
    timer = director().scheduler().every(*this, 0, std::move(run), &advancing_);
    return actions_.emplace_back(timer);
}

void Node::stopAllActions() {
    for (Timer& action : actions_) action.cancel();
}

bool Node::hasRunningActions() const {
    return std::ranges::any_of(actions_, &Timer::isArmed);
}

Timer Node::schedule(double seconds, std::function<void()> callback) {
    return director().scheduler().every(*this, seconds, std::move(callback), &advancing_);
}

Timer Node::scheduleOnce(double seconds, std::function<void()> callback) {
    return director().scheduler().after(*this, seconds, std::move(callback), &advancing_);
}

void Node::setPaused(bool paused) {
    paused_ = paused;
    advancing_ = running_ && !paused_;
}

void Node::setPausedWithChildren(bool paused) {
    setPaused(paused);
    for (const auto& child : children_) child->setPausedWithChildren(paused);
}

void Node::addTouchListener(TouchListener listener) {
    touchListeners_.push_back(std::make_shared<const TouchListener>(std::move(listener)));
}

// The flags are set before any callback, so a child added during one enters through `attach`, and
// the first test keeps it from entering twice. Children enter before their parent's own `onEnter`.
void Node::enter() {
    if (running_) return;
    running_ = true;
    advancing_ = !paused_;
    for (Node* child : ownChildren()) {
        // The walk is over a copy, and a callback may have moved this child elsewhere or taken
        // this node out of the scene.
        if (running_ && child->parent_ == this) child->enter();
    }
    // A child's callback took this node out, so `exit` has already run.
    if (!running_) return;
    trap([this] { onEnter(); });
    notify(enterListeners_);
}

void Node::exit() {
    if (!running_) return;
    // Cleared first, so that a callback that leads back here finds nothing left to do and the
    // timers no longer advance.
    running_ = advancing_ = false;
    for (Node* child : ownChildren()) {
        if (child->parent_ == this) child->exit();
    }
    trap([this] { onExit(); });
    notify(exitListeners_);
}

void Node::endLifeWithChildren() {
    endLife();
    for (const auto& child : children_) child->endLifeWithChildren();
}

}  // namespace engine
