/*
 * Looks a key up in a fixed table and hands back a view of its texts, or an empty view when the
 * key is not there.
 */
#include "client/i18n/i18n.h"

#include <map>
#include <vector>

#include "client/base/log.h"

namespace morvex {

LocalText L(std::string_view key) {
    // Static because the returned `LocalText` is only a span over these vectors; a table local to
    // the call would leave it dangling.
    static const std::map<std::string_view, std::vector<std::string_view>> i18nText = {
        {"请选择要加载的文件", {"请选择要加载的文件"}},
        {"与服务器断开连接,点击重新连接", {"与服务器断开连接,点击重新连接"}},
        {"网络连接异常，请退出重新登陆", {"网络连接异常，请退出重新登陆"}},
        {"s级开放", {"%s级开放"}},
        {"装备部位", {"武器", "帽子", "衣服", "鞋子", "首饰", "宝物"}},
        {"装备职业", {"无要求", "力量系", "敏捷系", "智力系", "力量、敏捷系", "力量、智力系", "敏捷、智力系"}},
        {"装备品质", {"普通", "精良", "优秀", "完美", "史诗"}},
    };
    if (const auto found = i18nText.find(key); found != i18nText.end()) return LocalText(found->second);
    cclog("key %s not define in i18n_text", key);
    return {};
}

}  // namespace morvex
