#pragma once
// The names of the codes that Chinese and Japanese say digit by digit after them ("验证码", "暗証番号"),
// with the fewest and the most digits such a code has: the spoken side writes the digits said after
// such a name as the code, the written side says the code's digits one by one.
#include <cstddef>
#include <string_view>

namespace textnorm::itn::cjk {

struct CodeName {
  std::string_view word;
  std::size_t shortest, longest;
};

// A postcode ("邮编100080"), a service line's number ("客服95588"), a code sent to be typed, to fetch a
// parcel or to open a share, or a password ("验证码483920", "取件码是483920", "提取码1234"), a room's
// number ("房间1205", "房间号12-305"), and the number a call or a message goes to after its verb
// ("联系95588"), a licence plate's or a train's number, after the letters that open it ("车牌是粤A12345",
// "车牌是京AB1234", "车次G123"), and an account's number after the name of its service or its bank
// ("QQ是12345678", "账户6222021234567890", "ID是12345678").
inline constexpr CodeName kChineseCodeNames[] = {
    {"邮编", 6, 6},   {"邮政编码", 6, 6}, {"客服", 5, 5},    {"验证码", 4, 8}, {"校验码", 4, 8}, {"密码", 4, 8},
    {"取件码", 4, 8}, {"提取码", 4, 8},   {"取货码", 4, 8},  {"兑换码", 4, 12}, {"激活码", 4, 12}, {"房间", 3, 6},
    {"房间号", 3, 6}, {"房号", 3, 6},     {"门牌号", 3, 6},  {"联系", 5, 12},  {"致电", 5, 12},  {"车牌", 4, 6},
    {"车牌号", 4, 6}, {"车次", 1, 4},     {"QQ", 5, 11},     {"微信", 5, 11},  {"账户", 6, 19},  {"帐户", 6, 19},
    {"ID", 4, 16}};

// Every number ("注文番号", "会員番号", "暗証番号", "電話番号"), code ("認証コード", "確認コード"), password,
// PIN and account's ID ("ユーザーID"), and a postcode after the post's mark ("〒123-4567").
inline constexpr CodeName kJapaneseCodeNames[] = {
    {"番号", 3, 16}, {"コード", 3, 12}, {"パスワード", 4, 16}, {"PIN", 4, 8}, {"ID", 4, 16}, {"〒", 7, 7}};

}  // namespace textnorm::itn::cjk
