// The dialogs of the HUD's notices. Each closes at a tap, and nothing refers to it afterwards.
#pragma once

namespace engine {
class Node;
}

namespace morvex {

struct AdEvent;
struct General;

/// A function of the game that opens at a lord level.
struct FunctionPreview {
    int level;
    const char* picture;
    const char* text;
};

namespace notices {

void showLevelUp(int oldLevel, int newLevel);
/// Compares the post with the one below it.
void showPostUp(int post);
void showStarUp(const General& newGeneral, const General& oldGeneral);
void showPreview(const FunctionPreview& preview);
void showEvent(const AdEvent& event);

/// Keeps the rays behind a celebration turning.
void turnShine(engine::Node& shine);

}  // namespace notices
}  // namespace morvex
