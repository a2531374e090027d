/*
 * Replaces each listed term wherever it occurs, one pass over the whole text per term, each pass
 * reading what the one before it wrote. The order of the passes comes from a sorted copy of the
 * table, built on the first call and shared by later ones.
 */
#include "textnorm/itn/zh/Whitelist.h"

#include "textnorm/itn/cjk/ScalarText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace textnorm::itn::zh::whitelist {
namespace {

using Term = std::pair<std::string_view, std::string_view>;

constexpr std::array<Term, 20> kTerms{{
    {"人力资源", "HR"},
    {"自动取款机", "ATM"},
    {"首席执行官", "CEO"},
    {"美国研究生入学考试", "GRE"},
    {"研究生管理专业入学考试", "GMAT"},
    {"全球定位系统", "GPS"},
    {"刷卡机", "POS机"},
    {"数位多功能光碟", "DVD"},
    {"镭射唱片", "CD"},
    {"通用串行总线", "USB"},
    {"统一资源定位符", "URL"},
    {"虚拟专用网络", "VPN"},
    {"网络互联协议", "IP"},
    {"脱氧核糖核酸", "DNA"},
    {"核糖核酸", "RNA"},
    {"平均学分绩点", "GPA"},
    {"发光二极管", "LED"},
    {"可移植文档格式", "PDF"},
    {"社会性网络服务", "SNS"},
    {"博士", "PhD"},
}};

// The terms longest first (in bytes), in table order among equal lengths.
const std::array<Term, 20>& byLength() {
  static const auto sorted = [] {
    auto terms = kTerms;
    // "脱氧核糖核酸" (18 bytes) must run before "核糖核酸" (12 bytes), which would otherwise match inside it
    // and leave "脱氧RNA".
    std::stable_sort(terms.begin(), terms.end(),
                     [](const Term& a, const Term& b) { return a.first.size() > b.first.size(); });
    return terms;
  }();
  return sorted;
}

}  // namespace

std::string process(std::string_view text) {
  std::string out(text);
  for (const auto& [term, abbreviation] : byLength()) out = cjk::replace_all(out, term, abbreviation);
  return out;
}

}  // namespace textnorm::itn::zh::whitelist
