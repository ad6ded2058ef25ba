/*
 * Gives each text that code shows a compile-time name for its string table key, so a misspelled
 * name at a use site fails to build instead of failing at lookup. The constants hold keys, with
 * the leading @ as part of the value, and not the words a player reads. Adding one takes two
 * steps: the constant and its entry in the array at the end, which is written by hand and which
 * the compiler does not compare with the list. A key left out of the array and used by no content
 * would count as a fault in the content check.
 */
#pragma once
#include <string_view>

namespace game::texts {

// The keys of the string tables (content/strings) that the game's code shows: notifications,
// counters and the words it puts around a value. Content names its own texts.
inline constexpr std::string_view kRewardToast = "@game.reward_toast";
// A different key from kNotEnoughCoins below, so rewording one table entry leaves the other as it
// is.
inline constexpr std::string_view kNotEnoughMoney = "@game.not_enough_money";
inline constexpr std::string_view kPaid = "@game.paid";
inline constexpr std::string_view kShopBuyRow = "@game.shop_buy_row";
inline constexpr std::string_view kShopSelected = "@game.shop_selected";
inline constexpr std::string_view kShopBought = "@game.shop_bought";
inline constexpr std::string_view kRoundWins = "@game.round_wins";
inline constexpr std::string_view kQuizWrong = "@game.quiz_wrong";
inline constexpr std::string_view kQuizRight = "@game.quiz_right";
inline constexpr std::string_view kFormSubmitted = "@game.form_submitted";
inline constexpr std::string_view kGoals = "@game.goals";
inline constexpr std::string_view kAttemptsLeft = "@game.attempts_left";
// The fail keys are independent constants: nothing here ties a cause to a key, so the code that
// shows a failure has to pick one.
inline constexpr std::string_view kFailTime = "@game.fail_time";
inline constexpr std::string_view kFailHunger = "@game.fail_hunger";
inline constexpr std::string_view kFailCaught = "@game.fail_caught";
inline constexpr std::string_view kFailOther = "@game.fail_other";
inline constexpr std::string_view kFightClubLocked = "@game.fight_club_locked";
inline constexpr std::string_view kSwitchOn = "@game.switch_on";
inline constexpr std::string_view kSwitchOff = "@game.switch_off";
inline constexpr std::string_view kMusic = "@game.music";
inline constexpr std::string_view kSound = "@game.sound";
inline constexpr std::string_view kUnsaved = "@game.unsaved";
inline constexpr std::string_view kDayClaimed = "@game.day_claimed";
inline constexpr std::string_view kDayToday = "@game.day_today";
inline constexpr std::string_view kNotEnoughCoins = "@game.not_enough_coins";
inline constexpr std::string_view kBuyPrice = "@game.buy_price";
inline constexpr std::string_view kWorn = "@game.worn";
inline constexpr std::string_view kWear = "@game.wear";
inline constexpr std::string_view kTip = "@game.tip";
inline constexpr std::string_view kLoginWrong = "@game.login_wrong";
inline constexpr std::string_view kLanguage = "@game.language";
inline constexpr std::string_view kTextSpeedNormal = "@game.text_speed_normal";
inline constexpr std::string_view kTextSpeedCps = "@game.text_speed_cps";
inline constexpr std::string_view kTextSpeedInstant = "@game.text_speed_instant";
inline constexpr std::string_view kAutoAdvance = "@game.auto_advance";
// Not the keys of kSwitchOn and kSwitchOff above, so the two pairs can read differently in a
// language.
inline constexpr std::string_view kOn = "@game.on";
inline constexpr std::string_view kOff = "@game.off";

// Every key above, for the content check (a table key neither content nor code uses is a fault).
inline constexpr std::string_view kAll[] = {
    kRewardToast,
    kNotEnoughMoney,
    kPaid,
    kShopBuyRow,
    kShopSelected,
    kShopBought,
    kRoundWins,
    kQuizWrong,
    kQuizRight,
    kFormSubmitted,
    kGoals,
    kAttemptsLeft,
    kFailTime,
    kFailHunger,
    kFailCaught,
    kFailOther,
    kFightClubLocked,
    kSwitchOn,
    kSwitchOff,
    kMusic,
    kSound,
    kUnsaved,
    kDayClaimed,
    kDayToday,
    kNotEnoughCoins,
    kBuyPrice,
    kWorn,
    kWear,
    kTip,
    kLoginWrong,
    kLanguage,
    kTextSpeedNormal,
    kTextSpeedCps,
    kTextSpeedInstant,
    kAutoAdvance,
    kOn,
    kOff,
};

}  // namespace game::texts
