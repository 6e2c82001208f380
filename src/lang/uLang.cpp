// The interface texts and break tips of the three languages, and their lookups. Every
// text is stored exactly as it is shown (UTF-8, no direction marks); right-to-left display
// of the Arabic texts is the text renderer's and the layout's business.
#include "lang/uLang.h"

#include "MakerSite.h"

const char* const LanguageCodes[kLanguageCount] = {"en", "sq", "ar"};
const char* const LanguageNames[kLanguageCount] = {"English", "Shqip", "العربية"};

const char* const MakerSiteUrl = LULLWICK_MAKER_URL;
const char* const MakerSiteHost = LULLWICK_MAKER_HOST;

// Row per language, column per TStr.
const char* const LanguageStrings[kLanguageCount * kStrCount] = {
    // English
    "Lullwick",  // sAppTitle
    "NEXT BREAK IN",  // sNextBreakIn
    "PAUSED",  // sPaused
    "ON A BREAK",  // sOnBreak
    "%d %s of focus, then a %d %s rest",  // sSummary
    "min",  // sMin
    "sec",  // sSec
    "SCHEDULE",  // sSchedule
    "Focus time",  // sFocusTime
    "Break length",  // sBreakLength
    "Heads-up",  // sHeadsUp
    "OPTIONS",  // sOptions
    "Allow skipping (press Esc twice)",  // sAllowSkip
    "Beep when a break starts and ends",  // sSound
    "Start with the system",  // sAutostart
    "Minimize to the tray",  // sMinToTray
    "Language",  // sLanguage
    "Pause",  // sPause
    "Resume",  // sResume
    "Break now",  // sBreakNow
    "Restart",  // sRestart
    "Quit Lullwick",  // sQuitApp
    "Show Lullwick",  // sMenuShow
    "Take a break now",  // sMenuBreakNow
    "Restart work timer",  // sMenuRestart
    "Quit",  // sMenuQuit
    "Lullwick: next break in %s",  // sTrayNext
    "Lullwick: paused",  // sTrayPaused
    "Lullwick: on a break",  // sTrayOnBreak
    "Break coming up",  // sWarnTitle
    "Your screen will be covered in %d seconds. Save your work and wrap up.",  // sWarnText
    "Lullwick is still running in the tray.",  // sStillRunning
    "Could not change the startup setting.",  // sAutostartFailed
    "Time for a break",  // sBreakTitle
    "remaining",  // sRemaining
    "Your screen will unlock automatically",  // sUnlockAuto
    "Press Esc again to skip this break",  // sEscAgain
    "Press Esc twice to skip (but you deserve this break)",  // sEscTwice
    "by " LULLWICK_MAKER_HOST,  // sByAuthor
    "The settings could not be saved to %s.",  // sSaveFailed
    "The settings file %s could not be read, so Lullwick uses the default settings and does not save over the file.",  // sReadFailed
    "Next break in %s",  // sAccNextBreak
    "Paused, %s left",  // sAccPaused
    "On a break, %s left",  // sAccOnBreak
    "Time for a break, %s remaining",  // sAccBreakWindow
    "Press",  // sActPress
    "Check",  // sActCheck
    "Uncheck",  // sActUncheck
    "Jump",  // sActJump
    "Select",  // sActSelect
    "This desktop has no tray: Lullwick stays on the taskbar.",  // sNoTray
    "Pause for 1 hour",  // sMenuPauseHour
    "Pause until tomorrow",  // sMenuPauseMorning
    "Postpone 5 minutes",  // sMenuPostpone
    "Hold breaks during calls and full-screen apps",  // sMenuHold
    "Count time away as a break",  // sMenuAway
    "BREAK ON HOLD",  // sHeld
    "Held while a full-screen app is in front",  // sHeldFullScreen
    "Held while you are presenting",  // sHeldPresenting
    "Held while the microphone or camera is in use",  // sHeldCall
    "Lullwick: break held for a full-screen app",  // sTrayHeldFullScreen
    "Lullwick: break held while you are presenting",  // sTrayHeldPresenting
    "Lullwick: break held while the microphone or camera is in use",  // sTrayHeldCall
    "Resumes at %s",  // sResumesAt
    "Lullwick: paused until %s",  // sTrayPausedUntil
    "Lullwick is already running. Quit it first to start the demonstration.",  // sAlreadyRunning
    "Mon",  // sDayMon
    "Tue",  // sDayTue
    "Wed",  // sDayWed
    "Thu",  // sDayThu
    "Fri",  // sDayFri
    "Sat",  // sDaySat
    "Sun",  // sDaySun
    "Lullwick — Rhythm",  // sRhythmTitle
    "Rhythm",  // sPageRhythm
    "History",  // sPageHistory
    "Rhythm settings…",  // sMenuRhythm
    "LONG BREAKS",  // sLongBreaks
    "Make every few breaks a long one",  // sLongBreakToggle
    "Long break every",  // sLongEvery
    "breaks",  // sBreaksUnit
    "Long break length",  // sLongLength
    "EYE BREAKS",  // sEyeBreaks
    "Rest your eyes now and then (20-20-20)",  // sEyeToggle
    "Eye break every",  // sEyeEvery
    "Look away for",  // sEyeLength
    "WORKING HOURS",  // sWorkHoursHeading
    "Breaks only during working hours",  // sWorkHoursToggle
    "Days",  // sWorkDays
    "From",  // sWorkFrom
    "To",  // sWorkTo
    "Time for a long break",  // sLongBreakTitle
    "%d %s of focus, then a %d %s long break",  // sSummaryLong
    "Lullwick: long break in %s",  // sTrayNextLong
    "A long break starts in %d seconds. Save your work and wrap up.",  // sWarnTextLong
    "OFF HOURS",  // sOffHours
    "Off hours — breaks resume %s %s",  // sOffHoursResume
    "Lullwick: off hours — breaks resume %s %s",  // sTrayOffHours
    "Rest your eyes",  // sEyeTitle
    "Look at something at least 6 metres (20 feet) away.",  // sEyeTip
    "Press Esc or click to go back",  // sEyeHint
    "Take a proper walk: down the stairs and back up.",  // sLongTip1
    "Step outside for some daylight and fresh air.",  // sLongTip2
    "Make a cup of tea and drink it away from the screen.",  // sLongTip3
    "Stretch your whole body: arms, back and legs.",  // sLongTip4
    "Off hours, breaks resume %s %s",  // sAccOffHours
    "Keep a history",  // sKeepHistory
    "Open the history file",  // sOpenHistory
    "Clear history",  // sClearHistory
    "Delete the whole history of your breaks? This cannot be undone.",  // sClearAsk
    "Clear",  // sClearYes
    "Cancel",  // sCancel
    "The history could not be written: %s",  // sHistoryWriteFailed
    "The history file could not be deleted.",  // sHistoryClearFailed
    "The history file could not be opened.",  // sHistoryOpenFailed
    "Switch on “Keep a history” to record your breaks. The history stays on this computer.",  // sHistoryOff
    "No breaks recorded yet.",  // sHistoryEmpty
    "Last 7 days: %d of %d breaks taken",  // sWeekSummary
    "Last 5 weeks: %d of %d breaks taken",  // sMonthSummary
    "%d taken, %d skipped, %d postponed, %d held",  // sDayCounts
    "%s: nothing recorded",  // sDayNone
    "%d h %d min",  // sHoursMinutes
    "%d min",  // sMinutesOnly
    "Week",  // sWeekView
    "Month",  // sMonthView
    "taken",  // sLegendTaken
    "skipped",  // sLegendSkipped
    "postponed",  // sLegendPostponed
    "held",  // sLegendHeld
    "Last 7 days",  // sLast7Days
    "Last 5 weeks",  // sLast5Weeks
    "Monday",  // sMonday
    "Tuesday",  // sTuesday
    "Wednesday",  // sWednesday
    "Thursday",  // sThursday
    "Friday",  // sFriday
    "Saturday",  // sSaturday
    "Sunday",  // sSunday
    "%s a day at the screen",  // sPerDay
    "%s at the screen, %s–%s",  // sDayScreen
    "Usage: %s [--minimized] [--demo]",  // sUsage
    "Lullwick makes you take regular screen breaks. It runs in the tray of your desktop "
    "session; starting it again shows its window.",  // sUsageAbout
    "start without showing the window",  // sSwitchMinimized
    "every minute of focus time and break length lasts one second",  // sSwitchDemo
    "show this help and end",  // sSwitchHelp
    "cannot open the display: no desktop session was found (neither DISPLAY nor "
    "WAYLAND_DISPLAY names a display that answers). Lullwick is a desktop program: start it "
    "from your desktop's applications menu, or from a terminal inside your desktop session. "
    "\"%s --help\" lists its switches.",  // sNoDisplay
    "Away — the countdown waits for you",  // sAwayWaits
    "Lullwick: away — the countdown waits for you (%s left)",  // sTrayAway
    "Break held: the microphone is in use",  // sHeldMicrophone
    "Break held: %s is using the microphone",  // sHeldMicrophoneBy
    "Break held: the camera is in use",  // sHeldCamera
    "Break held: %s is using the camera",  // sHeldCameraBy
    "Break held: do not disturb is on",  // sHeldDoNotDisturb
    "Break held: a program keeps the screen awake",  // sHeldKeptAwake
    "Break held: %s keeps the screen awake",  // sHeldKeptAwakeBy
    "Break held for 2 hours",  // sLongHoldTitle
    "%s. To let breaks come again, switch off \u201c%s\u201d in the tray menu.",  // sLongHoldText
    // Albanian
    "Lullwick",  // sAppTitle
    "PUSHIMI I RADHËS PAS",  // sNextBreakIn
    "NË PAUZË",  // sPaused
    "NË PUSHIM",  // sOnBreak
    "%d %s punë, pastaj %d %s pushim",  // sSummary
    "min",  // sMin
    "sek",  // sSec
    "ORARI",  // sSchedule
    "Koha e punës",  // sFocusTime
    "Gjatësia e pushimit",  // sBreakLength
    "Paralajmërimi",  // sHeadsUp
    "OPSIONET",  // sOptions
    "Lejo kapërcimin (shtyp Esc dy herë)",  // sAllowSkip
    "Tingull kur pushimi fillon dhe mbaron",  // sSound
    "Nis bashkë me sistemin",  // sAutostart
    "Minimizo në zonën e njoftimeve",  // sMinToTray
    "Gjuha",  // sLanguage
    "Pauzë",  // sPause
    "Vazhdo",  // sResume
    "Pushim tani",  // sBreakNow
    "Rinis",  // sRestart
    "Mbyll programin",  // sQuitApp
    "Shfaq programin",  // sMenuShow
    "Bëj pushim tani",  // sMenuBreakNow
    "Rinis kohëmatësin e punës",  // sMenuRestart
    "Dil",  // sMenuQuit
    "Pushimi i radhës pas %s",  // sTrayNext
    "Kohëmatësi është në pauzë",  // sTrayPaused
    "Në pushim",  // sTrayOnBreak
    "Pushimi po afron",  // sWarnTitle
    "Ekrani do të mbulohet pas %d sekondash. Ruaje punën dhe përfundo.",  // sWarnText
    "Programi vazhdon të punojë në zonën e njoftimeve.",  // sStillRunning
    "Cilësimi i nisjes nuk u ndryshua dot.",  // sAutostartFailed
    "Koha për pushim",  // sBreakTitle
    "mbetur",  // sRemaining
    "Ekrani do të zhbllokohet automatikisht",  // sUnlockAuto
    "Shtyp Esc përsëri për ta kapërcyer pushimin",  // sEscAgain
    "Shtyp Esc dy herë për ta kapërcyer (por e meriton këtë pushim)",  // sEscTwice
    "nga " LULLWICK_MAKER_HOST,  // sByAuthor
    "Cilësimet nuk u ruajtën dot në %s.",  // sSaveFailed
    "Skedari i cilësimeve %s nuk u lexua dot, prandaj programi përdor cilësimet e paracaktuara dhe nuk e mbishkruan skedarin.",  // sReadFailed
    "Pushimi i radhës pas %s",  // sAccNextBreak
    "Në pauzë, mbeten %s",  // sAccPaused
    "Në pushim, mbeten %s",  // sAccOnBreak
    "Koha për pushim, mbeten %s",  // sAccBreakWindow
    "Shtyp",  // sActPress
    "Aktivizo",  // sActCheck
    "Çaktivizo",  // sActUncheck
    "Hap",  // sActJump
    "Zgjidh",  // sActSelect
    "Ky desktop nuk ka zonë njoftimesh: programi mbetet në shiritin e detyrave.",  // sNoTray
    "Pauzë për 1 orë",  // sMenuPauseHour
    "Pauzë deri nesër",  // sMenuPauseMorning
    "Shtyje pushimin me 5 minuta",  // sMenuPostpone
    "Vëri pushimet në pritje gjatë thirrjeve dhe kur një aplikacion është në ekran të plotë",  // sMenuHold
    "Llogarite kohën larg kompjuterit si pushim",  // sMenuAway
    "PUSHIMI NË PRITJE",  // sHeld
    "Në pritje: një aplikacion në ekran të plotë",  // sHeldFullScreen
    "Në pritje: po prezanton",  // sHeldPresenting
    "Në pritje: mikrofoni ose kamera në përdorim",  // sHeldCall
    "Pushimi në pritje: një aplikacion në ekran të plotë",  // sTrayHeldFullScreen
    "Pushimi në pritje: po prezanton",  // sTrayHeldPresenting
    "Pushimi në pritje: mikrofoni ose kamera në përdorim",  // sTrayHeldCall
    "Vazhdon në orën %s",  // sResumesAt
    "Kohëmatësi është në pauzë deri në orën %s",  // sTrayPausedUntil
    "Programi po punon tashmë. Mbylle së pari që të nisësh demonstrimin.",  // sAlreadyRunning
    "Hën",  // sDayMon
    "Mar",  // sDayTue
    "Mër",  // sDayWed
    "Enj",  // sDayThu
    "Pre",  // sDayFri
    "Sht",  // sDaySat
    "Die",  // sDaySun
    "Lullwick — Ritmi",  // sRhythmTitle
    "Ritmi",  // sPageRhythm
    "Historiku",  // sPageHistory
    "Cilësimet e ritmit…",  // sMenuRhythm
    "PUSHIMET E GJATA",  // sLongBreaks
    "Bëj një pushim të gjatë pas disa pushimesh",  // sLongBreakToggle
    "Pushim i gjatë çdo",  // sLongEvery
    "pushime",  // sBreaksUnit
    "Kohëzgjatja e pushimit të gjatë",  // sLongLength
    "PUSHIMET PËR SYTË",  // sEyeBreaks
    "Çlodhi sytë herë pas here (20-20-20)",  // sEyeToggle
    "Pushim për sytë çdo",  // sEyeEvery
    "Shiko larg për",  // sEyeLength
    "ORARI I PUNËS",  // sWorkHoursHeading
    "Pushime vetëm gjatë orarit të punës",  // sWorkHoursToggle
    "Ditët",  // sWorkDays
    "Nga",  // sWorkFrom
    "Deri",  // sWorkTo
    "Koha për një pushim të gjatë",  // sLongBreakTitle
    "%d %s punë, pastaj %d %s pushim i gjatë",  // sSummaryLong
    "Pushimi i gjatë pas %s",  // sTrayNextLong
    "Një pushim i gjatë fillon pas %d sekondash. Ruaje punën dhe përfundo.",  // sWarnTextLong
    "JASHTË ORARIT",  // sOffHours
    "Jashtë orarit — pushimet rifillojnë %s %s",  // sOffHoursResume
    "Jashtë orarit — pushimet rifillojnë %s %s",  // sTrayOffHours
    "Çlodhi sytë",  // sEyeTitle
    "Shiko diçka që është të paktën 6 metra larg.",  // sEyeTip
    "Shtyp Esc ose kliko për t'u kthyer",  // sEyeHint
    "Bëj një shëtitje të vërtetë: zbrit shkallët dhe ngjitu sërish.",  // sLongTip1
    "Dil jashtë për pak dritë dite dhe ajër të pastër.",  // sLongTip2
    "Bëj një filxhan çaj dhe pije larg ekranit.",  // sLongTip3
    "Shtrije gjithë trupin: krahët, shpinën dhe këmbët.",  // sLongTip4
    "Jashtë orarit, pushimet rifillojnë %s %s",  // sAccOffHours
    "Mbaj historikun",  // sKeepHistory
    "Hap skedarin e historikut",  // sOpenHistory
    "Fshi historikun",  // sClearHistory
    "Të fshihet i gjithë historiku i pushimeve? Ky veprim nuk mund të zhbëhet.",  // sClearAsk
    "Fshi",  // sClearYes
    "Anulo",  // sCancel
    "Historiku nuk u shkrua dot: %s",  // sHistoryWriteFailed
    "Skedari i historikut nuk u fshi dot.",  // sHistoryClearFailed
    "Skedari i historikut nuk u hap dot.",  // sHistoryOpenFailed
    "Aktivizo «Mbaj historikun» që të regjistrohen pushimet. Historiku mbetet në këtë kompjuter.",  // sHistoryOff
    "Ende nuk është regjistruar asnjë pushim.",  // sHistoryEmpty
    "7 ditët e fundit: %d nga %d pushime të bëra",  // sWeekSummary
    "5 javët e fundit: %d nga %d pushime të bëra",  // sMonthSummary
    "bërë %d, kapërcyer %d, shtyrë %d, në pritje %d",  // sDayCounts
    "%s: asgjë e regjistruar",  // sDayNone
    "%d orë %d min",  // sHoursMinutes
    "%d min",  // sMinutesOnly
    "Java",  // sWeekView
    "Muaji",  // sMonthView
    "bërë",  // sLegendTaken
    "kapërcyer",  // sLegendSkipped
    "shtyrë",  // sLegendPostponed
    "në pritje",  // sLegendHeld
    "7 ditët e fundit",  // sLast7Days
    "5 javët e fundit",  // sLast5Weeks
    "E hënë",  // sMonday
    "E martë",  // sTuesday
    "E mërkurë",  // sWednesday
    "E enjte",  // sThursday
    "E premte",  // sFriday
    "E shtunë",  // sSaturday
    "E diel",  // sSunday
    "%s në ditë para ekranit",  // sPerDay
    "%s para ekranit, %s–%s",  // sDayScreen
    "Përdorimi: %s [--minimized] [--demo]",  // sUsage
    "Lullwick të bën të marrësh pushime të rregullta nga ekrani. Punon në zonën e njoftimeve "
    "të seancës sate të desktopit; po ta nisësh sërish, shfaq dritaren e vet.",  // sUsageAbout
    "niset pa e shfaqur dritaren",  // sSwitchMinimized
    "çdo minutë e kohës së punës dhe e pushimit zgjat një sekondë",  // sSwitchDemo
    "shfaq këtë ndihmë dhe mbyllet",  // sSwitchHelp
    "ekrani nuk mund të hapet: nuk u gjet asnjë seancë desktopi (as DISPLAY, as "
    "WAYLAND_DISPLAY nuk tregojnë një ekran që përgjigjet). Lullwick është program desktopi: "
    "nise nga menyja e aplikacioneve të desktopit, ose nga një terminal brenda seancës sate "
    "të desktopit. \"%s --help\" tregon opsionet e tij.",  // sNoDisplay
    "Larg — kohëmatësi të pret",  // sAwayWaits
    "Larg — kohëmatësi të pret (mbeten %s)",  // sTrayAway
    "Pushimi në pritje: mikrofoni është në përdorim",  // sHeldMicrophone
    "Pushimi në pritje: %s po përdor mikrofonin",  // sHeldMicrophoneBy
    "Pushimi në pritje: kamera është në përdorim",  // sHeldCamera
    "Pushimi në pritje: %s po përdor kamerën",  // sHeldCameraBy
    "Pushimi në pritje: «Mos shqetëso» është aktiv",  // sHeldDoNotDisturb
    "Pushimi në pritje: një program e mban ekranin ndezur",  // sHeldKeptAwake
    "Pushimi në pritje: %s e mban ekranin ndezur",  // sHeldKeptAwakeBy
    "Pushimi në pritje prej 2 orësh",  // sLongHoldTitle
    "%s. Që pushimet të vijnë sërish, çaktivizo «%s» në menynë e zonës së njoftimeve.",  // sLongHoldText
    // Arabic
    "Lullwick",  // sAppTitle
    "الاستراحة التالية بعد",  // sNextBreakIn
    "متوقف مؤقتًا",  // sPaused
    "في استراحة",  // sOnBreak
    "%d %s من التركيز، ثم %d %s من الراحة",  // sSummary
    "دقيقة",  // sMin
    "ثانية",  // sSec
    "الجدول",  // sSchedule
    "وقت التركيز",  // sFocusTime
    "مدة الاستراحة",  // sBreakLength
    "تنبيه مسبق",  // sHeadsUp
    "الخيارات",  // sOptions
    "السماح بالتخطي (اضغط Esc مرتين)",  // sAllowSkip
    "صوت عند بدء الاستراحة وانتهائها",  // sSound
    "التشغيل مع بدء النظام",  // sAutostart
    "التصغير إلى منطقة الإشعارات",  // sMinToTray
    "اللغة",  // sLanguage
    "إيقاف مؤقت",  // sPause
    "استئناف",  // sResume
    "استراحة الآن",  // sBreakNow
    "إعادة البدء",  // sRestart
    "إنهاء البرنامج",  // sQuitApp
    "إظهار البرنامج",  // sMenuShow
    "خذ استراحة الآن",  // sMenuBreakNow
    "إعادة تشغيل مؤقت العمل",  // sMenuRestart
    "إنهاء",  // sMenuQuit
    "الاستراحة التالية بعد %s",  // sTrayNext
    "المؤقت متوقف",  // sTrayPaused
    "في استراحة",  // sTrayOnBreak
    "الاستراحة قادمة",  // sWarnTitle
    "ستُغطّى الشاشة بعد %d ثانية. احفظ عملك واستعد.",  // sWarnText
    "لا يزال البرنامج يعمل في منطقة الإشعارات.",  // sStillRunning
    "تعذّر تغيير إعداد التشغيل مع النظام.",  // sAutostartFailed
    "حان وقت الاستراحة",  // sBreakTitle
    "متبقية",  // sRemaining
    "ستُفتح الشاشة تلقائيًا",  // sUnlockAuto
    "اضغط Esc مرة أخرى لتخطي الاستراحة",  // sEscAgain
    "اضغط Esc مرتين للتخطي (لكنك تستحق هذه الاستراحة)",  // sEscTwice
    "من تطوير " LULLWICK_MAKER_HOST,  // sByAuthor
    "تعذّر حفظ الإعدادات في %s.",  // sSaveFailed
    "تعذّرت قراءة ملف الإعدادات %s، لذلك يستخدم البرنامج الإعدادات الافتراضية ولا يكتب فوق الملف.",  // sReadFailed
    "الاستراحة التالية بعد %s",  // sAccNextBreak
    "متوقف مؤقتًا، يتبقى %s",  // sAccPaused
    "في استراحة، يتبقى %s",  // sAccOnBreak
    "حان وقت الاستراحة، يتبقى %s",  // sAccBreakWindow
    "ضغط",  // sActPress
    "تفعيل",  // sActCheck
    "إلغاء التفعيل",  // sActUncheck
    "انتقال",  // sActJump
    "تحديد",  // sActSelect
    "لا توجد منطقة إشعارات في سطح المكتب هذا، لذلك سيبقى البرنامج في شريط المهام.",  // sNoTray
    "إيقاف مؤقت لمدة ساعة",  // sMenuPauseHour
    "إيقاف مؤقت حتى الغد",  // sMenuPauseMorning
    "تأجيل 5 دقائق",  // sMenuPostpone
    "تعليق الاستراحات أثناء المكالمات واستخدام التطبيقات بملء الشاشة",  // sMenuHold
    "احتساب وقت الابتعاد عن الجهاز استراحة",  // sMenuAway
    "الاستراحة معلّقة",  // sHeld
    "معلّقة: تطبيق بملء الشاشة في المقدمة",  // sHeldFullScreen
    "معلّقة: أنت تقدّم عرضًا",  // sHeldPresenting
    "معلّقة: الميكروفون أو الكاميرا قيد الاستخدام",  // sHeldCall
    "الاستراحة معلّقة: تطبيق بملء الشاشة",  // sTrayHeldFullScreen
    "الاستراحة معلّقة: أنت تقدّم عرضًا",  // sTrayHeldPresenting
    "الاستراحة معلّقة: الميكروفون أو الكاميرا قيد الاستخدام",  // sTrayHeldCall
    "يُستأنف عند الساعة %s",  // sResumesAt
    "المؤقت متوقف حتى الساعة %s",  // sTrayPausedUntil
    "البرنامج قيد التشغيل بالفعل. أنهِه أولًا لبدء العرض التوضيحي.",  // sAlreadyRunning
    "الاثنين",  // sDayMon
    "الثلاثاء",  // sDayTue
    "الأربعاء",  // sDayWed
    "الخميس",  // sDayThu
    "الجمعة",  // sDayFri
    "السبت",  // sDaySat
    "الأحد",  // sDaySun
    "Lullwick — الإيقاع",  // sRhythmTitle
    "الإيقاع",  // sPageRhythm
    "السجل",  // sPageHistory
    "إعدادات الإيقاع…",  // sMenuRhythm
    "الاستراحات الطويلة",  // sLongBreaks
    "استراحة طويلة بعد كل بضع استراحات",  // sLongBreakToggle
    "استراحة طويلة كل",  // sLongEvery
    "استراحات",  // sBreaksUnit
    "مدة الاستراحة الطويلة",  // sLongLength
    "استراحات العين",  // sEyeBreaks
    "أرِح عينيك من حين لآخر (20-20-20)",  // sEyeToggle
    "استراحة للعين كل",  // sEyeEvery
    "انظر بعيدًا لمدة",  // sEyeLength
    "ساعات العمل",  // sWorkHoursHeading
    "الاستراحات خلال ساعات العمل فقط",  // sWorkHoursToggle
    "الأيام",  // sWorkDays
    "من",  // sWorkFrom
    "إلى",  // sWorkTo
    "حان وقت استراحة طويلة",  // sLongBreakTitle
    "%d %s من التركيز، ثم استراحة طويلة لمدة %d %s",  // sSummaryLong
    "الاستراحة الطويلة بعد %s",  // sTrayNextLong
    "ستبدأ استراحة طويلة بعد %d ثانية. احفظ عملك واستعد.",  // sWarnTextLong
    "خارج ساعات العمل",  // sOffHours
    "خارج ساعات العمل — تُستأنف الاستراحات %s %s",  // sOffHoursResume
    "خارج ساعات العمل — تُستأنف الاستراحات %s %s",  // sTrayOffHours
    "أرِح عينيك",  // sEyeTitle
    "انظر إلى شيء يبعد عنك 6 أمتار على الأقل.",  // sEyeTip
    "اضغط Esc أو انقر للعودة",  // sEyeHint
    "تمشَّ مسافة جيدة: انزل الدرج ثم اصعده من جديد.",  // sLongTip1
    "اخرج قليلًا إلى ضوء النهار والهواء النقي.",  // sLongTip2
    "حضّر كوبًا من الشاي واشربه بعيدًا عن الشاشة.",  // sLongTip3
    "مدّد جسمك كله: ذراعيك وظهرك وساقيك.",  // sLongTip4
    "خارج ساعات العمل، تُستأنف الاستراحات %s %s",  // sAccOffHours
    "الاحتفاظ بالسجل",  // sKeepHistory
    "فتح ملف السجل",  // sOpenHistory
    "مسح السجل",  // sClearHistory
    "هل تريد حذف سجل استراحاتك بالكامل؟ لا يمكن التراجع عن ذلك.",  // sClearAsk
    "مسح",  // sClearYes
    "إلغاء",  // sCancel
    "تعذّرت كتابة السجل: %s",  // sHistoryWriteFailed
    "تعذّر حذف ملف السجل.",  // sHistoryClearFailed
    "تعذّر فتح ملف السجل.",  // sHistoryOpenFailed
    "فعّل «الاحتفاظ بالسجل» لتسجيل استراحاتك. يبقى السجل على هذا الحاسوب.",  // sHistoryOff
    "لم تُسجَّل أي استراحة بعد.",  // sHistoryEmpty
    "آخر 7 أيام: أُخذت %d من %d استراحة",  // sWeekSummary
    "آخر 5 أسابيع: أُخذت %d من %d استراحة",  // sMonthSummary
    "مأخوذة %d، متخطاة %d، مؤجلة %d، معلّقة %d",  // sDayCounts
    "%s: لا شيء مسجّل",  // sDayNone
    "%d س %d د",  // sHoursMinutes
    "%d د",  // sMinutesOnly
    "أسبوع",  // sWeekView
    "شهر",  // sMonthView
    "مأخوذة",  // sLegendTaken
    "متخطاة",  // sLegendSkipped
    "مؤجلة",  // sLegendPostponed
    "معلّقة",  // sLegendHeld
    "آخر 7 أيام",  // sLast7Days
    "آخر 5 أسابيع",  // sLast5Weeks
    "الاثنين",  // sMonday
    "الثلاثاء",  // sTuesday
    "الأربعاء",  // sWednesday
    "الخميس",  // sThursday
    "الجمعة",  // sFriday
    "السبت",  // sSaturday
    "الأحد",  // sSunday
    "%s يوميًا أمام الشاشة",  // sPerDay
    "%s أمام الشاشة، %s–%s",  // sDayScreen
    "الاستخدام: %s [--minimized] [--demo]",  // sUsage
    "يذكّرك Lullwick بأخذ استراحات منتظمة من الشاشة. يعمل في منطقة الإشعارات في جلسة سطح "
    "المكتب، وتشغيله مرة أخرى يُظهر نافذته.",  // sUsageAbout
    "يبدأ دون إظهار النافذة",  // sSwitchMinimized
    "كل دقيقة من وقت التركيز ومدة الاستراحة تستغرق ثانية واحدة",  // sSwitchDemo
    "يعرض هذه المساعدة وينتهي",  // sSwitchHelp
    "تعذّر فتح الشاشة: لم يُعثر على جلسة سطح مكتب (لا يشير DISPLAY ولا WAYLAND_DISPLAY إلى "
    "شاشة تستجيب). Lullwick برنامج لسطح المكتب: شغّله من قائمة التطبيقات في سطح المكتب، أو من "
    "طرفية داخل جلسة سطح المكتب. يعرض الأمر \"%s --help\" خياراته.",  // sNoDisplay
    "غائب — العدّ التنازلي ينتظر عودتك",  // sAwayWaits
    "غائب — العدّ التنازلي ينتظر عودتك (يتبقى %s)",  // sTrayAway
    "الاستراحة معلّقة: الميكروفون قيد الاستخدام",  // sHeldMicrophone
    "الاستراحة معلّقة: %s يستخدم الميكروفون",  // sHeldMicrophoneBy
    "الاستراحة معلّقة: الكاميرا قيد الاستخدام",  // sHeldCamera
    "الاستراحة معلّقة: %s يستخدم الكاميرا",  // sHeldCameraBy
    "الاستراحة معلّقة: وضع عدم الإزعاج مفعّل",  // sHeldDoNotDisturb
    "الاستراحة معلّقة: برنامج يُبقي الشاشة نشطة",  // sHeldKeptAwake
    "الاستراحة معلّقة: %s يُبقي الشاشة نشطة",  // sHeldKeptAwakeBy
    "الاستراحة معلّقة منذ ساعتين",  // sLongHoldTitle
    "%s. لكي تعود الاستراحات، ألغِ تفعيل «%s» في قائمة منطقة الإشعارات.",  // sLongHoldText
};

// Row per language, ten tips each.
const char* const LanguageTips[kLanguageCount * kTipCount] = {
    // English
    "Look at something far away and let your eyes relax.",
    "Stand up, roll your shoulders and stretch your back.",
    "Drink a glass of water.",
    "Take five slow, deep breaths.",
    "Walk around for a minute or two.",
    "Unclench your jaw and drop your shoulders.",
    "Blink slowly a few times. Screens dry out your eyes.",
    "Open a window and get some fresh air.",
    "Stretch your wrists and fingers.",
    "Look out of the window. Notice three things you see.",
    // Albanian
    "Shiko diçka larg dhe lëri sytë të çlodhen.",
    "Ngrihu, rrotullo shpatullat dhe shtrije shpinën.",
    "Pi një gotë ujë.",
    "Merr pesë frymëmarrje të ngadalta dhe të thella.",
    "Ec për një a dy minuta.",
    "Lëshoje nofullën dhe uli shpatullat.",
    "Mbylli sytë ngadalë disa herë. Ekranet i thajnë sytë.",
    "Hape dritaren dhe merr pak ajër të pastër.",
    "Shtrij kyçet dhe gishtat e duarve.",
    "Shiko nga dritarja. Vëre tri gjëra që sheh.",
    // Arabic
    "انظر إلى شيء بعيد ودع عينيك ترتاحان.",
    "قف، وحرّك كتفيك، ومدّد ظهرك.",
    "اشرب كوبًا من الماء.",
    "خذ خمسة أنفاس بطيئة وعميقة.",
    "تمشَّ لدقيقة أو دقيقتين.",
    "أرخِ فكّك وأنزل كتفيك.",
    "ارمش ببطء عدة مرات، فالشاشات تجفف العينين.",
    "افتح النافذة واستنشق بعض الهواء النقي.",
    "مدّد معصميك وأصابعك.",
    "انظر من النافذة ولاحظ ثلاثة أشياء تراها.",
};

TLang CurrentLanguage = lgEnglish;

namespace {
// A stored language outside the enumeration reads as English rather than past the tables.
int LanguageIndex() {
  int l = static_cast<int>(CurrentLanguage);
  return (l >= 0 && l < kLanguageCount) ? l : static_cast<int>(lgEnglish);
}
}  // namespace

std::string Tr(TStr Id) {
  int s = static_cast<int>(Id);
  if (s < 0 || s >= kStrCount) return std::string();
  return LanguageStrings[LanguageIndex() * kStrCount + s];
}

std::string TipText(int32_t N) {
  // Truncating remainder in 64 bits, then shifted into 0..9: a floored modulo by 10.
  int64_t k = ((static_cast<int64_t>(N) % 10) + 10) % 10;
  return LanguageTips[LanguageIndex() * kTipCount + static_cast<int>(k)];
}

bool IsRightToLeft() { return CurrentLanguage == lgArabic; }

int LanguageFromCode(std::string_view Code) {
  for (int l = 0; l < kLanguageCount; ++l)
    if (Code == LanguageCodes[l]) return l;
  return lgEnglish;
}

std::string FormatText(std::string_view Format, std::initializer_list<TFormatArg> Args) {
  std::string out;
  out.reserve(Format.size() + 16);
  auto next = Args.begin();
  for (size_t i = 0; i < Format.size(); ++i) {
    char c = Format[i];
    if (c != '%' || i + 1 >= Format.size()) {
      out += c;
      continue;
    }
    char kind = Format[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (kind != 'd' && kind != 's') {
      out += c;  // not a placeholder of ours: copied as written
      continue;
    }
    ++i;
    // Each placeholder is bound to the next argument; a missing argument or one of the
    // other kind leaves the placeholder visible instead of misreading anything.
    const TFormatArg* arg = next != Args.end() ? &*next : nullptr;
    if (next != Args.end()) ++next;
    if (kind == 'd' && arg && arg->IsInt())
      out += std::to_string(arg->Int());
    else if (kind == 's' && arg && !arg->IsInt())
      out += arg->Str();
    else {
      out += '%';
      out += kind;
    }
  }
  return out;
}
