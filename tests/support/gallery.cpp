/*
 * Builds one node tree that shows the engine's widgets side by side: most come from an embedded
 * JSON layout, and the rest are added in code. The layout text is registered with the driver as a
 * resource, loaded back through the ordinary layout reader and hung under the driver's scene. The
 * widgets that need behaviour are then looked up by the names the layout gave them. Rich text, the
 * filling star, the armature and the frame animation are created directly on the same root, so
 * they share the layout's coordinates.
 */
#include "tests/support/gallery.h"

#include <fmt/core.h>

#include "engine/animation/armature.h"
#include "engine/animation/frame_animation.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/scene/progress_sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/rich_text.h"
#include "tests/support/engine_driver.h"

namespace testkit {

using namespace engine;

namespace {

// Names here are a contract with the code below, which looks up "counter" and "dull"; renaming
// either breaks the lookup. Sibling order and positions matter as well: the green bar shares [620,
// 540] with the grey strip listed before it, and each text field is 28 narrower than its input
// background (172 in 200, 132 in 160). On the 330 by 260 pages, [165, 130] is the exact middle,
// and "z": -1 puts the yellow box behind the head although it is listed after it. The scroll view
// shows 260 by 260 of a 1280 by 720 inside, which leaves 1020 to scroll across and 460 up.
constexpr const char* kLayout = R"({
  "type": "Layout", "image": "UI/bg_general.png", "position": [40, 30], "size": [1200, 640], "children": [
    {"type": "ImageView", "image": "UI/bg_title.png", "position": [600, 630]},
    {"type": "Text", "text": "控件一览", "fontSize": 32, "textColor": "#ffe9a8", "outline": "#2b1a12", "position": [600, 631]},
    {"type": "Button", "normal": "UI/btn_close.png", "position": [1178, 618], "zoom": true},
    {"type": "Button", "name": "counter", "normal": "UI/btn_universal.png", "nineSlice": true, "size": [180, 56],
     "text": "点击", "fontSize": 26, "zoom": true, "position": [140, 540]},
    {"type": "Button", "name": "dull", "normal": "UI/btn_jade.png", "text": "不可用", "position": [320, 540]},
    {"type": "CheckBox", "name": "check", "normal": "UI/check_box.png", "checked": "UI/check_mark.png", "position": [440, 540]},
    {"type": "ImageView", "image": "UI/strip_gray2.png", "position": [620, 540]},
    {"type": "LoadingBar", "image": "UI/strip_green.png", "nineSlice": true, "percent": 65, "position": [620, 540]},
    {"type": "ImageView", "image": "UI/bg_input.png", "nineSlice": true, "size": [200, 52], "position": [870, 540]},
    {"type": "TextField", "name": "field", "placeholder": "输入名字", "maxLength": 12, "size": [172, 44], "position": [870, 540]},
    {"type": "ImageView", "image": "UI/bg_input.png", "nineSlice": true, "size": [160, 52], "position": [1070, 540]},
    {"type": "TextField", "text": "secret", "password": true, "size": [132, 44], "position": [1070, 540]},
    {"type": "Text", "text": "描边文字", "fontSize": 30, "outline": "#7a1f1a", "outlineSize": 2, "position": [110, 460]},
    {"type": "Text", "text": "阴影文字", "fontSize": 30, "shadow": true, "position": [260, 460]},
    {"type": "Text", "text": "发光文字", "fontSize": 30, "glow": "#12bcf4", "position": [410, 460]},
    {"type": "TextBMFont", "font": "public/fb.fnt", "text": "Bitmap 0123", "position": [580, 460]},
    {"type": "Text", "text": "话说天下大势，分久必合，合久必分。周末七国分争，并入于秦。", "size": [420, 0], "align": "center",
     "position": [930, 450]},
    {"type": "ScrollView", "image": "UI/bg_inner3.png", "direction": "both", "bounce": true, "position": [50, 50],
     "size": [260, 260], "innerSize": [1280, 720],
     "children": [{"type": "ImageView", "image": "public/loading_bg.png", "anchor": [0, 0]}]},
    {"type": "ListView", "name": "list", "image": "UI/bg_inner3.png", "bounce": true, "centered": true, "itemsMargin": 8,
     "position": [330, 50], "size": [200, 260], "children": [
      {"type": "Button", "normal": "UI/btn_wood.png", "text": "魏"}, {"type": "Button", "normal": "UI/btn_jade.png", "text": "蜀"},
      {"type": "Button", "normal": "UI/btn_universal.png", "text": "吴"}, {"type": "Button", "normal": "UI/btn_azure.png", "text": "汉"},
      {"type": "Button", "normal": "UI/btn_wood.png", "text": "群"}, {"type": "Button", "normal": "UI/btn_jade.png", "text": "晋"}]},
    {"type": "PageView", "image": "UI/bg_inner3.png", "position": [820, 50], "size": [330, 260], "children": [
      {"type": "Layout", "children": [{"type": "ImageView", "image": "figure/head/1035.png", "position": [165, 130]}]},
      {"type": "Layout", "children": [{"type": "ImageView", "image": "figure/head/1010.png", "position": [165, 130]},
                                      {"type": "ImageView", "image": "UI/box_120Yellow.png", "position": [165, 130], "z": -1}]}]}
  ]})";

}  // namespace

void addGallery(EngineDriver& driver) {
    for (const char* sheet : {"GUI/UI_PUB~10.plist", "GUI/UI_PUB~11.plist"}) director().spriteFrames().addSheet(sheet);
    // The text has to be registered before the next line, which loads the layout by this same
    // name.
    driver.addResource("gallery.ExportJson", kLayout);
    Node& root = driver.scene().addChild(loadLayout("gallery.ExportJson"));

    root.find<Button>("dull").setBright(false);
    auto& counter = root.find<Button>("counter");
    // The capture of counter refers to the button itself, not to the local reference, so it stays
    // valid after this function returns, for as long as the button lives. The count sits behind a
    // shared pointer, so copies of the callback go on with one number, and the lambda can change
    // it without being mutable. The count goes up before it is formatted: the first ended touch
    // gives "点击 1 次", the second "点击 2 次".
    counter.setTouchCallback([&counter, taps = std::make_shared<int>()](TouchPhase phase, const Touch&) {
        if (phase == TouchPhase::Ended) counter.setTitle(fmt::format("点击 {} 次", ++*taps));
    });

    auto& rich = root.add<RichText>();
    rich.append({"富文本："});
    // This piece gives a colour and a size of its own, the next one only a colour and the first
    // neither, so that explicit and default styles meet in one line.
    rich.append({"攻击+120", {114, 227, 23}, 30});
    // The byte 0xff can't occur in valid UTF-8, so this piece takes the text through the handling
    // of malformed input. The escape ends there because the character after it is no hexadecimal
    // digit; a digit or a letter from a to f in that place would be read as part of it.
    rich.append({"，坏字节\xff。", {255, 198, 0}});
    rich.place({50, 380}, anchor::kLeft);

    auto& star = root.add<ProgressSprite>("UI/star_camp.png", FillFrom::Bottom);
    // A partial value, so that both the filled and the empty part of the star can be seen.
    star.setPercent(60);
    star.setPosition({520, 380});

    auto& figure = root.add<Armature>("1018");
    figure.setPosition({660, 60});
    figure.setScale(0.8);
    figure.play("idle");

    auto& fire = root.add<FrameAnimation>("gaf/login/huo.gaf");
    fire.setPosition({780, 320});
    fire.startLooping();
}

}  // namespace testkit
