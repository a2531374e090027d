#pragma once
// The words that make two Chinese or Japanese numbers beside them a score or a ratio, before them
// with one or two joins between or none ("比分是3:1", "スコアは2-1") or after them ("2-1获胜",
// "2:1で勝った"). The grammars read such numbers around a colon; the pass before them writes a dash
// between them as the colon.
#include <string_view>

namespace textnorm::core {

// A score, a ratio, a scale, a rate: "比分3:10", "比例尺1:50", "按1:10的比例"; a game's result:
// "战成1-1", "以3-1击败", "2-0领先".
inline constexpr std::string_view kChineseScoreCuesBefore[] = {"比分", "比例", "比例尺", "比率", "战成", "打成", "踢成"};
inline constexpr std::string_view kChineseScoreCuesAfter[] = {
    "的比例", "的比分", "兑水", "稀释", "混合", "获胜", "取胜", "战胜", "击败", "领先", "落后", "险胜", "力克",
    "完胜", "大胜", "胜出", "告负", "负于", "输给", "不敌", "惜败", "落败", "战平", "打平", "逆转"};
inline constexpr std::string_view kChineseCueJoins[] = {"是", "为", ":", "：", " "};

// Nouns whose shape a ratio gives, a screen's or a picture's, before an hour's shape or after it:
// "屏幕16:10", "16:10的显示器".
inline constexpr std::string_view kChineseShapeNounsBefore[] = {"屏幕", "显示器", "显示屏", "画面", "宽高比", "长宽比", "画幅"};
inline constexpr std::string_view kChineseShapeNounsAfter[] = {"的显示器", "显示器", "的显示屏", "显示屏", "的屏幕", "屏幕", "的宽屏",
                                                               "宽屏", "的画面", "画面", "的投影仪", "投影仪",
                                                               "的照片", "照片"};

// A scale, a ratio, a share, a score: "縮尺1:50", "比率は1:10", "スコアは2-1", "1:10で薄める",
// "3:7の割合", "2:1で勝った".
inline constexpr std::string_view kJapaneseScoreCuesBefore[] = {"縮尺", "比率", "割合", "比", "スコア", "得点"};
inline constexpr std::string_view kJapaneseScoreCuesAfter[] = {"で薄める", "で薄めて", "で混ぜる", "で混ぜて", "の割合", "の比率", "の縮尺",
                                                               "の比", "のスコア", "で勝", "で負", "で敗", "でリード", "で引き分け"};
// "画面16:10", "16:10のモニター".
inline constexpr std::string_view kJapaneseShapeNounsBefore[] = {"画面", "モニター", "ディスプレイ", "テレビ", "スクリーン", "画角"};
inline constexpr std::string_view kJapaneseShapeNounsAfter[] = {"のモニター", "モニター", "の画面", "画面", "のディスプレイ", "ディスプレイ",
                                                                "の液晶", "液晶", "のスクリーン", "スクリーン",
                                                                "の写真", "写真"};
inline constexpr std::string_view kJapaneseCueJoins[] = {"は", "が", "を", "も", ":", "：", " "};

}  // namespace textnorm::core
