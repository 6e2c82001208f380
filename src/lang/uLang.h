// The interface texts and break tips in English, Albanian and Arabic, the language codes and
// names, the process-wide current language, and their lookups. Pure data; no dependencies.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum TLang : int32_t { lgEnglish = 0, lgAlbanian = 1, lgArabic = 2 };
constexpr int kLanguageCount = 3;

enum TStr : int32_t {
  sAppTitle, sNextBreakIn, sPaused, sOnBreak, sSummary, sMin, sSec, sSchedule, sFocusTime,
  sBreakLength, sHeadsUp, sOptions, sAllowSkip, sSound, sAutostart, sMinToTray, sLanguage,
  sPause, sResume, sBreakNow, sRestart, sQuitApp, sMenuShow, sMenuBreakNow, sMenuRestart,
  sMenuQuit, sTrayNext, sTrayPaused, sTrayOnBreak, sWarnTitle, sWarnText, sStillRunning,
  sAutostartFailed, sBreakTitle, sRemaining, sUnlockAuto, sEscAgain, sEscTwice, sByAuthor,
  sSaveFailed, sReadFailed, sAccNextBreak, sAccPaused, sAccOnBreak, sAccBreakWindow, sActPress,
  sActCheck, sActUncheck, sActJump, sActSelect, sNoTray, sMenuPauseHour, sMenuPauseMorning,
  sMenuPostpone, sMenuHold, sMenuAway, sHeld, sHeldFullScreen, sHeldPresenting, sHeldCall,
  sTrayHeldFullScreen, sTrayHeldPresenting, sTrayHeldCall, sResumesAt, sTrayPausedUntil,
  sAlreadyRunning,
  // the rhythm of a day
  sDayMon, sDayTue, sDayWed, sDayThu, sDayFri, sDaySat, sDaySun, sRhythmTitle, sPageRhythm,
  sPageHistory, sMenuRhythm, sLongBreaks, sLongBreakToggle, sLongEvery, sBreaksUnit, sLongLength,
  sEyeBreaks, sEyeToggle, sEyeEvery, sEyeLength, sWorkHoursHeading, sWorkHoursToggle, sWorkDays,
  sWorkFrom, sWorkTo, sLongBreakTitle, sSummaryLong, sTrayNextLong, sWarnTextLong, sOffHours,
  sOffHoursResume, sTrayOffHours, sEyeTitle, sEyeTip, sEyeHint, sLongTip1, sLongTip2, sLongTip3,
  sLongTip4, sAccOffHours,
  // the history page
  sKeepHistory, sOpenHistory, sClearHistory, sClearAsk, sClearYes, sCancel,
  sHistoryWriteFailed, sHistoryClearFailed, sHistoryOpenFailed, sHistoryOff, sHistoryEmpty,
  sWeekSummary, sMonthSummary, sDayCounts, sDayNone, sHoursMinutes, sMinutesOnly, sWeekView,
  sMonthView, sLegendTaken, sLegendSkipped, sLegendPostponed, sLegendHeld, sLast7Days,
  sLast5Weeks, sMonday, sTuesday, sWednesday, sThursday, sFriday, sSaturday, sSunday, sPerDay,
  sDayScreen,
  // the console (usage, no display)
  sUsage, sUsageAbout, sSwitchMinimized, sSwitchDemo, sSwitchHelp, sNoDisplay,
  // the countdown waiting for the user's return
  sAwayWaits, sTrayAway,
  // who holds a break
  sHeldMicrophone, sHeldMicrophoneBy, sHeldCamera, sHeldCameraBy, sHeldDoNotDisturb,
  sHeldKeptAwake, sHeldKeptAwakeBy, sLongHoldTitle, sLongHoldText
};
constexpr int kStrCount = 157;
constexpr int kTipCount = 10;

extern const char* const LanguageCodes[kLanguageCount];   // "en", "sq", "ar"
extern const char* const LanguageNames[kLanguageCount];   // each in its own language
extern const char* const LanguageStrings[kLanguageCount * kStrCount];  // [l * kStrCount + s]
extern const char* const LanguageTips[kLanguageCount * kTipCount];     // [l * 10 + i]

// The maker's web address: full (with scheme) and as a bare host name (a build-time setting).
extern const char* const MakerSiteUrl;
extern const char* const MakerSiteHost;

extern TLang CurrentLanguage;  // initially lgEnglish

std::string Tr(TStr Id);
std::string TipText(int32_t N);     // tip ((N rem 10) + 10) rem 10 of the current language
bool IsRightToLeft();               // true only for Arabic
int LanguageFromCode(std::string_view Code);  // exact, case-sensitive; 0 when unknown

// printf-style formatting of the table's format texts: "%d" takes the next argument as an
// integer, "%s" as a string, "%%" is a percent sign; arguments are used strictly in order.
// A placeholder whose argument is missing or of the other kind is kept as written, and
// any other '%' sequence is copied unchanged, so no table text can misread its arguments.
class TFormatArg {
 public:
  TFormatArg(int64_t V) : isInt_(true), int_(V) {}
  TFormatArg(int V) : isInt_(true), int_(V) {}
  TFormatArg(const std::string& S) : isInt_(false), str_(S) {}
  TFormatArg(const char* S) : isInt_(false), str_(S ? S : "") {}
  bool IsInt() const { return isInt_; }
  int64_t Int() const { return int_; }
  const std::string& Str() const { return str_; }

 private:
  bool isInt_;
  int64_t int_ = 0;
  std::string str_;
};
std::string FormatText(std::string_view Format, std::initializer_list<TFormatArg> Args);
