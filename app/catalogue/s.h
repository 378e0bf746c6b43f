#pragma once

#include "catalogue/app_locale.h"

#include <QObject>
#include <QString>

// The message catalogue: one read-only text property per message key, in the current language.
// The current locale is process-wide and changes only through load(); every S then emits
// textsChanged, so QML bindings on its properties pick up the new language at once.
// Use it from the UI thread only.
class S : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString alreadyGenerateDataToList READ alreadyGenerateDataToList NOTIFY textsChanged)
    Q_PROPERTY(QString avg READ avg NOTIFY textsChanged)
    Q_PROPERTY(QString avgPace READ avgPace NOTIFY textsChanged)
    Q_PROPERTY(QString avgResolution READ avgResolution NOTIFY textsChanged)
    Q_PROPERTY(QString back READ back NOTIFY textsChanged)
    Q_PROPERTY(QString begin READ begin NOTIFY textsChanged)
    Q_PROPERTY(QString centreCheck READ centreCheck NOTIFY textsChanged)
    Q_PROPERTY(QString centreTips READ centreTips NOTIFY textsChanged)
    Q_PROPERTY(QString channel READ channel NOTIFY textsChanged)
    Q_PROPERTY(QString chooseAxis READ chooseAxis NOTIFY textsChanged)
    Q_PROPERTY(QString circularityError READ circularityError NOTIFY textsChanged)
    Q_PROPERTY(QString contact READ contact NOTIFY textsChanged)
    Q_PROPERTY(QString controller READ controller NOTIFY textsChanged)
    Q_PROPERTY(QString controllerNotUsable READ controllerNotUsable NOTIFY textsChanged)
    Q_PROPERTY(QString count READ count NOTIFY textsChanged)
    Q_PROPERTY(QString dark READ dark NOTIFY textsChanged)
    Q_PROPERTY(QString distributionFigures READ distributionFigures NOTIFY textsChanged)
    Q_PROPERTY(QString driftLimit READ driftLimit NOTIFY textsChanged)
    Q_PROPERTY(QString drifting READ drifting NOTIFY textsChanged)
    Q_PROPERTY(QString duration READ duration NOTIFY textsChanged)
    Q_PROPERTY(QString email READ email NOTIFY textsChanged)
    Q_PROPERTY(QString exitApp READ exitApp NOTIFY textsChanged)
    Q_PROPERTY(QString firstValue READ firstValue NOTIFY textsChanged)
    Q_PROPERTY(QString green READ green NOTIFY textsChanged)
    Q_PROPERTY(QString incomplete READ incomplete NOTIFY textsChanged)
    Q_PROPERTY(QString index READ index NOTIFY textsChanged)
    Q_PROPERTY(QString intervalHistogram READ intervalHistogram NOTIFY textsChanged)
    Q_PROPERTY(QString intervalMs READ intervalMs NOTIFY textsChanged)
    Q_PROPERTY(QString intervalScatter READ intervalScatter NOTIFY textsChanged)
    Q_PROPERTY(QString jitter READ jitter NOTIFY textsChanged)
    Q_PROPERTY(QString language READ language NOTIFY textsChanged)
    Q_PROPERTY(QString leftStick READ leftStick NOTIFY textsChanged)
    Q_PROPERTY(QString lsX READ lsX NOTIFY textsChanged)
    Q_PROPERTY(QString lsY READ lsY NOTIFY textsChanged)
    Q_PROPERTY(QString max READ max NOTIFY textsChanged)
    Q_PROPERTY(QString maxOffset READ maxOffset NOTIFY textsChanged)
    Q_PROPERTY(QString maxPace READ maxPace NOTIFY textsChanged)
    Q_PROPERTY(QString median READ median NOTIFY textsChanged)
    Q_PROPERTY(QString medianRate READ medianRate NOTIFY textsChanged)
    Q_PROPERTY(QString meanOffset READ meanOffset NOTIFY textsChanged)
    Q_PROPERTY(QString measuring READ measuring NOTIFY textsChanged)
    Q_PROPERTY(QString min READ min NOTIFY textsChanged)
    Q_PROPERTY(QString minPace READ minPace NOTIFY textsChanged)
    Q_PROPERTY(QString minResolution READ minResolution NOTIFY textsChanged)
    Q_PROPERTY(QString motorJoy READ motorJoy NOTIFY textsChanged)
    Q_PROPERTY(QString motorTooltips READ motorTooltips NOTIFY textsChanged)
    Q_PROPERTY(QString motorTrigger READ motorTrigger NOTIFY textsChanged)
    Q_PROPERTY(QString nearestRate READ nearestRate NOTIFY textsChanged)
    Q_PROPERTY(QString noConnect READ noConnect NOTIFY textsChanged)
    Q_PROPERTY(QString noControllerFound READ noControllerFound NOTIFY textsChanged)
    Q_PROPERTY(QString noDrift READ noDrift NOTIFY textsChanged)
    Q_PROPERTY(QString normal READ normal NOTIFY textsChanged)
    Q_PROPERTY(QString outliers READ outliers NOTIFY textsChanged)
    Q_PROPERTY(QString pace READ pace NOTIFY textsChanged)
    Q_PROPERTY(QString paceTest READ paceTest NOTIFY textsChanged)
    Q_PROPERTY(QString percentile1 READ percentile1 NOTIFY textsChanged)
    Q_PROPERTY(QString percentile99 READ percentile99 NOTIFY textsChanged)
    Q_PROPERTY(QString pink READ pink NOTIFY textsChanged)
    Q_PROPERTY(QString pollRateTest READ pollRateTest NOTIFY textsChanged)
    Q_PROPERTY(QString pollrate READ pollrate NOTIFY textsChanged)
    Q_PROPERTY(QString purple READ purple NOTIFY textsChanged)
    Q_PROPERTY(QString rateDistance READ rateDistance NOTIFY textsChanged)
    Q_PROPERTY(QString rangeCheck READ rangeCheck NOTIFY textsChanged)
    Q_PROPERTY(QString rangeTips READ rangeTips NOTIFY textsChanged)
    Q_PROPERTY(QString reset READ reset NOTIFY textsChanged)
    Q_PROPERTY(QString resolutionTooltips READ resolutionTooltips NOTIFY textsChanged)
    Q_PROPERTY(QString rightStick READ rightStick NOTIFY textsChanged)
    Q_PROPERTY(QString rsX READ rsX NOTIFY textsChanged)
    Q_PROPERTY(QString rsY READ rsY NOTIFY textsChanged)
    Q_PROPERTY(QString rumbleTest READ rumbleTest NOTIFY textsChanged)
    Q_PROPERTY(QString samplerCrashed READ samplerCrashed NOTIFY textsChanged)
    Q_PROPERTY(QString samplerEnded READ samplerEnded NOTIFY textsChanged)
    Q_PROPERTY(QString samplerMissing READ samplerMissing NOTIFY textsChanged)
    Q_PROPERTY(QString samplerNoSdl READ samplerNoSdl NOTIFY textsChanged)
    Q_PROPERTY(QString samples READ samples NOTIFY textsChanged)
    Q_PROPERTY(QString saveDataToLocal READ saveDataToLocal NOTIFY textsChanged)
    Q_PROPERTY(QString saveDataToLocalDown READ saveDataToLocalDown NOTIFY textsChanged)
    Q_PROPERTY(QString secretStoreUnavailable READ secretStoreUnavailable NOTIFY textsChanged)
    Q_PROPERTY(QString speed READ speed NOTIFY textsChanged)
    Q_PROPERTY(QString stability READ stability NOTIFY textsChanged)
    Q_PROPERTY(QString standardDeviation READ standardDeviation NOTIFY textsChanged)
    Q_PROPERTY(QString sectors READ sectors NOTIFY textsChanged)
    Q_PROPERTY(QString stickCheck READ stickCheck NOTIFY textsChanged)
    Q_PROPERTY(QString themeSet READ themeSet NOTIFY textsChanged)
    Q_PROPERTY(QString turns READ turns NOTIFY textsChanged)
    Q_PROPERTY(QString value READ value NOTIFY textsChanged)
    Q_PROPERTY(QString viewDistribution READ viewDistribution NOTIFY textsChanged)
    Q_PROPERTY(QString website READ website NOTIFY textsChanged)
    Q_PROPERTY(QString wechat READ wechat NOTIFY textsChanged)
    Q_PROPERTY(QString xRange READ xRange NOTIFY textsChanged)
    Q_PROPERTY(QString yRange READ yRange NOTIFY textsChanged)
    // report-rate and pace figures: lost samples, true rates, floor, pad under test
    Q_PROPERTY(QString samplesOf READ samplesOf NOTIFY textsChanged)
    Q_PROPERTY(QString samplesRefused READ samplesRefused NOTIFY textsChanged)
    Q_PROPERTY(QString padNotConnected READ padNotConnected NOTIFY textsChanged)
    Q_PROPERTY(QString padDisconnected READ padDisconnected NOTIFY textsChanged)
    Q_PROPERTY(QString runStoppedOnLeave READ runStoppedOnLeave NOTIFY textsChanged)
    Q_PROPERTY(QString moveLeftStick READ moveLeftStick NOTIFY textsChanged)
    Q_PROPERTY(QString moveAxisSlowly READ moveAxisSlowly NOTIFY textsChanged)
    Q_PROPERTY(QString meanRate READ meanRate NOTIFY textsChanged)
    Q_PROPERTY(QString quoteRate READ quoteRate NOTIFY textsChanged)
    Q_PROPERTY(QString standardClass READ standardClass NOTIFY textsChanged)
    Q_PROPERTY(QString measuringFloor READ measuringFloor NOTIFY textsChanged)
    Q_PROPERTY(QString floorTooCoarse READ floorTooCoarse NOTIFY textsChanged)
    Q_PROPERTY(QString floorStall READ floorStall NOTIFY textsChanged)
    Q_PROPERTY(QString measuringPriority READ measuringPriority NOTIFY textsChanged)
    Q_PROPERTY(QString measuringPriorityRefused READ measuringPriorityRefused NOTIFY textsChanged)
    Q_PROPERTY(QString priorityRealtime READ priorityRealtime NOTIFY textsChanged)
    Q_PROPERTY(QString priorityHigh READ priorityHigh NOTIFY textsChanged)
    Q_PROPERTY(QString priorityAboveNormal READ priorityAboveNormal NOTIFY textsChanged)
    Q_PROPERTY(QString priorityNormal READ priorityNormal NOTIFY textsChanged)
    Q_PROPERTY(QString priorityBelowNormal READ priorityBelowNormal NOTIFY textsChanged)
    Q_PROPERTY(QString priorityIdle READ priorityIdle NOTIFY textsChanged)
    // Save outcome notices of the exports.
    Q_PROPERTY(QString openFolder READ openFolder NOTIFY textsChanged)
    Q_PROPERTY(QString retry READ retry NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedNoDesktop READ saveFailedNoDesktop NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedFolderMissing READ saveFailedFolderMissing NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedNoPermission READ saveFailedNoPermission NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedDiskFull READ saveFailedDiskFull NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedFileInUse READ saveFailedFileInUse NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedIsFolder READ saveFailedIsFolder NOTIFY textsChanged)
    Q_PROPERTY(QString saveFailedOther READ saveFailedOther NOTIFY textsChanged)
    // Pad under test (controller list, stick check, rumble page).
    Q_PROPERTY(QString padInTest READ padInTest NOTIFY textsChanged)
    Q_PROPERTY(QString padUnplugged READ padUnplugged NOTIFY textsChanged)
    Q_PROPERTY(QString padUnderTestName READ padUnderTestName NOTIFY textsChanged)
    Q_PROPERTY(QString padUnderTestGone READ padUnderTestGone NOTIFY textsChanged)
    Q_PROPERTY(QString noPadUnderTest READ noPadUnderTest NOTIFY textsChanged)
    Q_PROPERTY(QString pickPadHint READ pickPadHint NOTIFY textsChanged)
    Q_PROPERTY(QString stickCheckNeedsPad READ stickCheckNeedsPad NOTIFY textsChanged)
    Q_PROPERTY(QString stickCheckAbandonedUnplugged READ stickCheckAbandonedUnplugged NOTIFY textsChanged)
    Q_PROPERTY(QString stickCheckAbandonedChanged READ stickCheckAbandonedChanged NOTIFY textsChanged)
    // Local account service and account waits
    Q_PROPERTY(QString localAccountNote READ localAccountNote NOTIFY textsChanged)
    Q_PROPERTY(QString localAccountCode READ localAccountCode NOTIFY textsChanged)
    Q_PROPERTY(QString localAccountServiceFailed READ localAccountServiceFailed NOTIFY textsChanged)
    Q_PROPERTY(QString accountServiceUnreachable READ accountServiceUnreachable NOTIFY textsChanged)
    Q_PROPERTY(QString accountServiceTimedOut READ accountServiceTimedOut NOTIFY textsChanged)
    Q_PROPERTY(QString accountServiceBroken READ accountServiceBroken NOTIFY textsChanged)
    Q_PROPERTY(QString loginCancel READ loginCancel NOTIFY textsChanged)
    Q_PROPERTY(QString loginCancelled READ loginCancelled NOTIFY textsChanged)
    Q_PROPERTY(QString secretStoreTimedOut READ secretStoreTimedOut NOTIFY textsChanged)
    // Accounts: password, reset, logout, locks
    Q_PROPERTY(QString account READ account NOTIFY textsChanged)
    Q_PROPERTY(QString accountPhoneEnding READ accountPhoneEnding NOTIFY textsChanged)
    Q_PROPERTY(QString passwordAction READ passwordAction NOTIFY textsChanged)
    Q_PROPERTY(QString logout READ logout NOTIFY textsChanged)
    Q_PROPERTY(QString logoutNoAnswer READ logoutNoAnswer NOTIFY textsChanged)
    Q_PROPERTY(QString logoutNotRemoved READ logoutNotRemoved NOTIFY textsChanged)
    Q_PROPERTY(QString setPasswordTitle READ setPasswordTitle NOTIFY textsChanged)
    Q_PROPERTY(QString changePasswordTitle READ changePasswordTitle NOTIFY textsChanged)
    Q_PROPERTY(QString setPasswordHint READ setPasswordHint NOTIFY textsChanged)
    Q_PROPERTY(QString currentPassword READ currentPassword NOTIFY textsChanged)
    Q_PROPERTY(QString newPassword READ newPassword NOTIFY textsChanged)
    Q_PROPERTY(QString repeatPassword READ repeatPassword NOTIFY textsChanged)
    Q_PROPERTY(QString savePassword READ savePassword NOTIFY textsChanged)
    Q_PROPERTY(QString passwordCancel READ passwordCancel NOTIFY textsChanged)
    Q_PROPERTY(QString passwordTooShort READ passwordTooShort NOTIFY textsChanged)
    Q_PROPERTY(QString passwordsDiffer READ passwordsDiffer NOTIFY textsChanged)
    Q_PROPERTY(QString enterCurrentPassword READ enterCurrentPassword NOTIFY textsChanged)
    Q_PROPERTY(QString currentPasswordWrong READ currentPasswordWrong NOTIFY textsChanged)
    Q_PROPERTY(QString passwordSaved READ passwordSaved NOTIFY textsChanged)
    Q_PROPERTY(QString accountChecking READ accountChecking NOTIFY textsChanged)
    Q_PROPERTY(QString sessionEnded READ sessionEnded NOTIFY textsChanged)
    Q_PROPERTY(QString resetPassword READ resetPassword NOTIFY textsChanged)
    Q_PROPERTY(QString resetPasswordHint READ resetPasswordHint NOTIFY textsChanged)
    Q_PROPERTY(QString passwordReset READ passwordReset NOTIFY textsChanged)
    Q_PROPERTY(QString enterCode READ enterCode NOTIFY textsChanged)
    Q_PROPERTY(QString accountLocked READ accountLocked NOTIFY textsChanged)
    Q_PROPERTY(QString accountLockedNoTime READ accountLockedNoTime NOTIFY textsChanged)
    Q_PROPERTY(QString durationSeconds READ durationSeconds NOTIFY textsChanged)
    Q_PROPERTY(QString durationMinutes READ durationMinutes NOTIFY textsChanged)
    Q_PROPERTY(QString localCodeUse READ localCodeUse NOTIFY textsChanged)
    Q_PROPERTY(QString localCodeUseName READ localCodeUseName NOTIFY textsChanged)
    Q_PROPERTY(QString secretStoreNoAnswer READ secretStoreNoAnswer NOTIFY textsChanged)
    // Texts and layout
    Q_PROPERTY(QString channelLink READ channelLink NOTIFY textsChanged)
    Q_PROPERTY(QString viewDetailChart READ viewDetailChart NOTIFY textsChanged)
    Q_PROPERTY(QString speedLegend READ speedLegend NOTIFY textsChanged)
    Q_PROPERTY(QString chartAxisX READ chartAxisX NOTIFY textsChanged)
    Q_PROPERTY(QString chartAxisY READ chartAxisY NOTIFY textsChanged)
    Q_PROPERTY(QString zoom READ zoom NOTIFY textsChanged)
    // Login page
    Q_PROPERTY(QString loginSlogan READ loginSlogan NOTIFY textsChanged)
    Q_PROPERTY(QString loginButton READ loginButton NOTIFY textsChanged)
    Q_PROPERTY(QString loginExit READ loginExit NOTIFY textsChanged)
    Q_PROPERTY(QString smsLogin READ smsLogin NOTIFY textsChanged)
    Q_PROPERTY(QString passwordLogin READ passwordLogin NOTIFY textsChanged)
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY textsChanged)
    Q_PROPERTY(QString forgotPassword READ forgotPassword NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password NOTIFY textsChanged)
    Q_PROPERTY(QString smsCode READ smsCode NOTIFY textsChanged)
    Q_PROPERTY(QString sendCode READ sendCode NOTIFY textsChanged)
    Q_PROPERTY(QString resendIn READ resendIn NOTIFY textsChanged)
    Q_PROPERTY(QString enterSecret READ enterSecret NOTIFY textsChanged)
    Q_PROPERTY(QString loginFailed READ loginFailed NOTIFY textsChanged)
    Q_PROPERTY(QString enterPhone READ enterPhone NOTIFY textsChanged)
    Q_PROPERTY(QString codeRefused READ codeRefused NOTIFY textsChanged)
    // Keyboard and screen reader
    Q_PROPERTY(QString menu READ menu NOTIFY textsChanged)
    // Run history
    Q_PROPERTY(QString history READ history NOTIFY textsChanged)
    Q_PROPERTY(QString historyEmpty READ historyEmpty NOTIFY textsChanged)
    Q_PROPERTY(QString historyAll READ historyAll NOTIFY textsChanged)
    Q_PROPERTY(QString historyDate READ historyDate NOTIFY textsChanged)
    Q_PROPERTY(QString historyPad READ historyPad NOTIFY textsChanged)
    Q_PROPERTY(QString historyKind READ historyKind NOTIFY textsChanged)
    Q_PROPERTY(QString historyResult READ historyResult NOTIFY textsChanged)
    Q_PROPERTY(QString historyRate READ historyRate NOTIFY textsChanged)
    Q_PROPERTY(QString historyNote READ historyNote NOTIFY textsChanged)
    Q_PROPERTY(QString historyDelete READ historyDelete NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeleteConfirm READ historyDeleteConfirm NOTIFY textsChanged)
    Q_PROPERTY(QString historyCancel READ historyCancel NOTIFY textsChanged)
    Q_PROPERTY(QString historyClose READ historyClose NOTIFY textsChanged)
    Q_PROPERTY(QString historyCompare READ historyCompare NOTIFY textsChanged)
    Q_PROPERTY(QString historyCompareHint READ historyCompareHint NOTIFY textsChanged)
    Q_PROPERTY(QString historyFigure READ historyFigure NOTIFY textsChanged)
    Q_PROPERTY(QString historyDifference READ historyDifference NOTIFY textsChanged)
    Q_PROPERTY(QString historyMovedAside READ historyMovedAside NOTIFY textsChanged)
    Q_PROPERTY(QString historyWriteFailed READ historyWriteFailed NOTIFY textsChanged)
    Q_PROPERTY(QString historyChangeFailed READ historyChangeFailed NOTIFY textsChanged)
    Q_PROPERTY(QString historyReadFailed READ historyReadFailed NOTIFY textsChanged)
    Q_PROPERTY(QString historyBusy READ historyBusy NOTIFY textsChanged)
    // Run history, part 2
    Q_PROPERTY(QString historyAllPads READ historyAllPads NOTIFY textsChanged)
    Q_PROPERTY(QString historyOpen READ historyOpen NOTIFY textsChanged)
    Q_PROPERTY(QString historyExportRun READ historyExportRun NOTIFY textsChanged)
    Q_PROPERTY(QString historyExportCsv READ historyExportCsv NOTIFY textsChanged)
    Q_PROPERTY(QString historyExportJson READ historyExportJson NOTIFY textsChanged)
    Q_PROPERTY(QString historyOverlay READ historyOverlay NOTIFY textsChanged)
    Q_PROPERTY(QString historyShare READ historyShare NOTIFY textsChanged)
    Q_PROPERTY(QString historyOutliersLeftOut READ historyOutliersLeftOut NOTIFY textsChanged)
    Q_PROPERTY(QString historyOpenHint READ historyOpenHint NOTIFY textsChanged)
    // Names of the charts for screen readers
    Q_PROPERTY(QString paceChart READ paceChart NOTIFY textsChanged)
    // Button check
    Q_PROPERTY(QString buttonsTest READ buttonsTest NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsChecked READ buttonsChecked NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsAllChecked READ buttonsAllChecked NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsHint READ buttonsHint NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsType READ buttonsType NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsTypeUnknown READ buttonsTypeUnknown NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsUnmapped READ buttonsUnmapped NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsTriggers READ buttonsTriggers NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsRest READ buttonsRest NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsMax READ buttonsMax NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsFullTravel READ buttonsFullTravel NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsNotFullTravel READ buttonsNotFullTravel NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsRestDeadZone READ buttonsRestDeadZone NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsChatter READ buttonsChatter NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsChatterNone READ buttonsChatterNone NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsChatterSome READ buttonsChatterSome NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsChatterRule READ buttonsChatterRule NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsPressed READ buttonsPressed NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsCheckedMark READ buttonsCheckedMark NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsToCheck READ buttonsToCheck NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsTouchpad READ buttonsTouchpad NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsAxes READ buttonsAxes NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsTypeVirtual READ buttonsTypeVirtual NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsSensors READ buttonsSensors NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsGyro READ buttonsGyro NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsAccel READ buttonsAccel NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsSensorRate READ buttonsSensorRate NOTIFY textsChanged)
    Q_PROPERTY(QString buttonsNoSensors READ buttonsNoSensors NOTIFY textsChanged)
    // Report rate at rest (motion sensor)
    Q_PROPERTY(QString padHasNoSensor READ padHasNoSensor NOTIFY textsChanged)
    Q_PROPERTY(QString methodStick READ methodStick NOTIFY textsChanged)
    Q_PROPERTY(QString methodSensor READ methodSensor NOTIFY textsChanged)
    Q_PROPERTY(QString sensorInstruction READ sensorInstruction NOTIFY textsChanged)
    Q_PROPERTY(QString sensorSilent READ sensorSilent NOTIFY textsChanged)
    Q_PROPERTY(QString sensorUnreachable READ sensorUnreachable NOTIFY textsChanged)
    Q_PROPERTY(QString clocksTitle READ clocksTitle NOTIFY textsChanged)
    Q_PROPERTY(QString clocksFigures READ clocksFigures NOTIFY textsChanged)
    Q_PROPERTY(QString clocksAgree READ clocksAgree NOTIFY textsChanged)
    Q_PROPERTY(QString clocksDelayedOnWay READ clocksDelayedOnWay NOTIFY textsChanged)
    Q_PROPERTY(QString clocksPadSkips READ clocksPadSkips NOTIFY textsChanged)
    Q_PROPERTY(QString clocksPadUneven READ clocksPadUneven NOTIFY textsChanged)
    Q_PROPERTY(QString clocksPadless READ clocksPadless NOTIFY textsChanged)
    Q_PROPERTY(QString clocksNoPadTime READ clocksNoPadTime NOTIFY textsChanged)
    Q_PROPERTY(QString clocksStampsBySdl READ clocksStampsBySdl NOTIFY textsChanged)
    // Report rate at rest: the headline by the pad's clock
    Q_PROPERTY(QString standardClassByPadClock READ standardClassByPadClock NOTIFY textsChanged)
    // Run history, part 3
    Q_PROPERTY(QString historyLeftTriggerMax READ historyLeftTriggerMax NOTIFY textsChanged)
    Q_PROPERTY(QString historyRightTriggerMax READ historyRightTriggerMax NOTIFY textsChanged)
    Q_PROPERTY(QString historyLeftTriggerRest READ historyLeftTriggerRest NOTIFY textsChanged)
    Q_PROPERTY(QString historyRightTriggerRest READ historyRightTriggerRest NOTIFY textsChanged)
    // Names for a screen reader
    Q_PROPERTY(QString testScreenTitle READ testScreenTitle NOTIFY textsChanged)
    Q_PROPERTY(QString close READ close NOTIFY textsChanged)
    Q_PROPERTY(QString intervalListName READ intervalListName NOTIFY textsChanged)
    Q_PROPERTY(QString paceListName READ paceListName NOTIFY textsChanged)
    Q_PROPERTY(QString historyListName READ historyListName NOTIFY textsChanged)
    // Stick check: dead zones, snapback, trigger resolution
    Q_PROPERTY(QString stickSections READ stickSections NOTIFY textsChanged)
    Q_PROPERTY(QString stickSectionRange READ stickSectionRange NOTIFY textsChanged)
    Q_PROPERTY(QString stickSectionDeadZones READ stickSectionDeadZones NOTIFY textsChanged)
    Q_PROPERTY(QString stickSectionSnapback READ stickSectionSnapback NOTIFY textsChanged)
    Q_PROPERTY(QString stickSectionTriggers READ stickSectionTriggers NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneCheck READ deadZoneCheck NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneTips READ deadZoneTips NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneLetGo READ deadZoneLetGo NOTIFY textsChanged)
    Q_PROPERTY(QString deadZonePush READ deadZonePush NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneTooFast READ deadZoneTooFast NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneWrongWay READ deadZoneWrongWay NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneNotToEdge READ deadZoneNotToEdge NOTIFY textsChanged)
    Q_PROPERTY(QString directionRight READ directionRight NOTIFY textsChanged)
    Q_PROPERTY(QString directionUpRight READ directionUpRight NOTIFY textsChanged)
    Q_PROPERTY(QString directionUp READ directionUp NOTIFY textsChanged)
    Q_PROPERTY(QString directionUpLeft READ directionUpLeft NOTIFY textsChanged)
    Q_PROPERTY(QString directionLeft READ directionLeft NOTIFY textsChanged)
    Q_PROPERTY(QString directionDownLeft READ directionDownLeft NOTIFY textsChanged)
    Q_PROPERTY(QString directionDown READ directionDown NOTIFY textsChanged)
    Q_PROPERTY(QString directionDownRight READ directionDownRight NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneDirection READ deadZoneDirection NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneLeaves READ deadZoneLeaves NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneFirstStep READ deadZoneFirstStep NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneFullScale READ deadZoneFullScale NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneJump READ deadZoneJump NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneNone READ deadZoneNone NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneRestsOff READ deadZoneRestsOff NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneShape READ deadZoneShape NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneRound READ deadZoneRound NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneSquare READ deadZoneSquare NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneNoShape READ deadZoneNoShape NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneRatio READ deadZoneRatio NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneRowName READ deadZoneRowName NOTIFY textsChanged)
    Q_PROPERTY(QString deadZoneRowJump READ deadZoneRowJump NOTIFY textsChanged)
    Q_PROPERTY(QString circularity48 READ circularity48 NOTIFY textsChanged)
    Q_PROPERTY(QString fullScaleSectors READ fullScaleSectors NOTIFY textsChanged)
    Q_PROPERTY(QString lowestSector READ lowestSector NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackCheck READ snapbackCheck NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackTips READ snapbackTips NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackHold READ snapbackHold NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackLetGo READ snapbackLetGo NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackSettling READ snapbackSettling NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackGuided READ snapbackGuided NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackOvershoot READ snapbackOvershoot NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackSettle READ snapbackSettle NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackNotSettled READ snapbackNotSettled NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackOpposite READ snapbackOpposite NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackOppositeYes READ snapbackOppositeYes NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackOppositeNo READ snapbackOppositeNo NOTIFY textsChanged)
    Q_PROPERTY(QString snapbackHeld READ snapbackHeld NOTIFY textsChanged)
    Q_PROPERTY(QString triggerCheck READ triggerCheck NOTIFY textsChanged)
    Q_PROPERTY(QString triggerTips READ triggerTips NOTIFY textsChanged)
    Q_PROPERTY(QString triggerLetGo READ triggerLetGo NOTIFY textsChanged)
    Q_PROPERTY(QString triggerPulling READ triggerPulling NOTIFY textsChanged)
    Q_PROPERTY(QString triggerTooFast READ triggerTooFast NOTIFY textsChanged)
    Q_PROPERTY(QString triggerMissing READ triggerMissing NOTIFY textsChanged)
    Q_PROPERTY(QString triggerLeft READ triggerLeft NOTIFY textsChanged)
    Q_PROPERTY(QString triggerRight READ triggerRight NOTIFY textsChanged)
    Q_PROPERTY(QString triggerDistinct READ triggerDistinct NOTIFY textsChanged)
    Q_PROPERTY(QString triggerBits READ triggerBits NOTIFY textsChanged)
    Q_PROPERTY(QString triggerAtLeast READ triggerAtLeast NOTIFY textsChanged)
    Q_PROPERTY(QString triggerLevels READ triggerLevels NOTIFY textsChanged)
    Q_PROPERTY(QString triggerStep READ triggerStep NOTIFY textsChanged)
    Q_PROPERTY(QString triggerRest READ triggerRest NOTIFY textsChanged)
    Q_PROPERTY(QString triggerMax READ triggerMax NOTIFY textsChanged)
    Q_PROPERTY(QString triggerTravel READ triggerTravel NOTIFY textsChanged)
    Q_PROPERTY(QString triggerSdlNote READ triggerSdlNote NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneRight READ historyDeadZoneRight NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneLeft READ historyDeadZoneLeft NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneUp READ historyDeadZoneUp NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneDown READ historyDeadZoneDown NOTIFY textsChanged)
    Q_PROPERTY(QString historyFirstStepRight READ historyFirstStepRight NOTIFY textsChanged)
    Q_PROPERTY(QString historyFirstStepLeft READ historyFirstStepLeft NOTIFY textsChanged)
    Q_PROPERTY(QString historyFirstStepUp READ historyFirstStepUp NOTIFY textsChanged)
    Q_PROPERTY(QString historyFirstStepDown READ historyFirstStepDown NOTIFY textsChanged)
    Q_PROPERTY(QString historyFullScaleRight READ historyFullScaleRight NOTIFY textsChanged)
    Q_PROPERTY(QString historyFullScaleLeft READ historyFullScaleLeft NOTIFY textsChanged)
    Q_PROPERTY(QString historyFullScaleUp READ historyFullScaleUp NOTIFY textsChanged)
    Q_PROPERTY(QString historyFullScaleDown READ historyFullScaleDown NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneShape READ historyDeadZoneShape NOTIFY textsChanged)
    Q_PROPERTY(QString historyDeadZoneRatio READ historyDeadZoneRatio NOTIFY textsChanged)
    Q_PROPERTY(QString historyFullScaleSectors READ historyFullScaleSectors NOTIFY textsChanged)
    Q_PROPERTY(QString historyTriggerStep READ historyTriggerStep NOTIFY textsChanged)
    Q_PROPERTY(QString historyTriggerFiner READ historyTriggerFiner NOTIFY textsChanged)
    Q_PROPERTY(QString historyStickOrTrigger READ historyStickOrTrigger NOTIFY textsChanged)
    // Report-rate distribution: counts that need no normal distribution; run history: what each
    // run measured, and the comparison of two
    Q_PROPERTY(QString longIntervals READ longIntervals NOTIFY textsChanged)
    Q_PROPERTY(QString bunchedIntervals READ bunchedIntervals NOTIFY textsChanged)
    Q_PROPERTY(QString robustCountsRule READ robustCountsRule NOTIFY textsChanged)
    Q_PROPERTY(QString clocksNotKept READ clocksNotKept NOTIFY textsChanged)
    Q_PROPERTY(QString historyMedianHeadline READ historyMedianHeadline NOTIFY textsChanged)
    Q_PROPERTY(QString historySamples READ historySamples NOTIFY textsChanged)
    Q_PROPERTY(QString historySamplesOf READ historySamplesOf NOTIFY textsChanged)
    Q_PROPERTY(QString historyPadClock READ historyPadClock NOTIFY textsChanged)
    Q_PROPERTY(QString historyComputerClock READ historyComputerClock NOTIFY textsChanged)
    Q_PROPERTY(QString historyStandardClass READ historyStandardClass NOTIFY textsChanged)
    Q_PROPERTY(QString historyMethod READ historyMethod NOTIFY textsChanged)
    Q_PROPERTY(QString historyMethodsDiffer READ historyMethodsDiffer NOTIFY textsChanged)
    Q_PROPERTY(QString historyClocksDiffer READ historyClocksDiffer NOTIFY textsChanged)
    Q_PROPERTY(QString stop READ stop NOTIFY textsChanged)
    Q_PROPERTY(QString leftTrigger READ leftTrigger NOTIFY textsChanged)
    Q_PROPERTY(QString rightTrigger READ rightTrigger NOTIFY textsChanged)
    Q_PROPERTY(QString rumbleNeedsPad READ rumbleNeedsPad NOTIFY textsChanged)
    Q_PROPERTY(QString noticeKeys READ noticeKeys NOTIFY textsChanged)
    Q_PROPERTY(QString languageName READ languageName NOTIFY textsChanged)
    Q_PROPERTY(QString languageButton READ languageButton NOTIFY textsChanged)
    Q_PROPERTY(QString showPassword READ showPassword NOTIFY textsChanged)
    Q_PROPERTY(QString hidePassword READ hidePassword NOTIFY textsChanged)
    Q_PROPERTY(QString listSeparator READ listSeparator NOTIFY textsChanged)

    // Input latency
    Q_PROPERTY(QString buttonsModeCheck READ buttonsModeCheck NOTIFY textsChanged)
    Q_PROPERTY(QString latencyTitle READ latencyTitle NOTIFY textsChanged)
    Q_PROPERTY(QString latencyModes READ latencyModes NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPort READ latencyPort NOTIFY textsChanged)
    Q_PROPERTY(QString latencyRefresh READ latencyRefresh NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPortHint READ latencyPortHint NOTIFY textsChanged)
    Q_PROPERTY(QString latencyButton READ latencyButton NOTIFY textsChanged)
    Q_PROPERTY(QString latencyButtonNumber READ latencyButtonNumber NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPresses READ latencyPresses NOTIFY textsChanged)
    Q_PROPERTY(QString latencyConnection READ latencyConnection NOTIFY textsChanged)
    Q_PROPERTY(QString connectionCable READ connectionCable NOTIFY textsChanged)
    Q_PROPERTY(QString connectionBluetooth READ connectionBluetooth NOTIFY textsChanged)
    Q_PROPERTY(QString connectionDongle READ connectionDongle NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTest READ latencySelfTest NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestFirst READ latencySelfTestFirst NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPadTips READ latencyPadTips NOTIFY textsChanged)
    Q_PROPERTY(QString latencyConnecting READ latencyConnecting NOTIFY textsChanged)
    Q_PROPERTY(QString latencyMapping READ latencyMapping NOTIFY textsChanged)
    Q_PROPERTY(QString latencyWaitingForPad READ latencyWaitingForPad NOTIFY textsChanged)
    Q_PROPERTY(QString latencyProgress READ latencyProgress NOTIFY textsChanged)
    Q_PROPERTY(QString latencyMedianSoFar READ latencyMedianSoFar NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPress READ latencyPress NOTIFY textsChanged)
    Q_PROPERTY(QString latencyRelease READ latencyRelease NOTIFY textsChanged)
    Q_PROPERTY(QString latencyCount READ latencyCount NOTIFY textsChanged)
    Q_PROPERTY(QString latencyMean READ latencyMean NOTIFY textsChanged)
    Q_PROPERTY(QString latencyP90 READ latencyP90 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyP95 READ latencyP95 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyP99 READ latencyP99 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyIqr READ latencyIqr NOTIFY textsChanged)
    Q_PROPERTY(QString latencyFigureSpoken READ latencyFigureSpoken NOTIFY textsChanged)
    Q_PROPERTY(QString latencyOnTime READ latencyOnTime NOTIFY textsChanged)
    Q_PROPERTY(QString latencyCounts READ latencyCounts NOTIFY textsChanged)
    Q_PROPERTY(QString latencyBound READ latencyBound NOTIFY textsChanged)
    Q_PROPERTY(QString latencyGrid READ latencyGrid NOTIFY textsChanged)
    Q_PROPERTY(QString latencyNoGrid READ latencyNoGrid NOTIFY textsChanged)
    Q_PROPERTY(QString latencyHistogram READ latencyHistogram NOTIFY textsChanged)
    Q_PROPERTY(QString latencyScatter READ latencyScatter NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPhaseAxis READ latencyPhaseAxis NOTIFY textsChanged)
    Q_PROPERTY(QString latencyAxisMs READ latencyAxisMs NOTIFY textsChanged)
    Q_PROPERTY(QString latencyAxisCount READ latencyAxisCount NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestSummary READ latencySelfTestSummary NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestPassed READ latencySelfTestPassed NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestFailed READ latencySelfTestFailed NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestUnfinished READ latencySelfTestUnfinished NOTIFY textsChanged)
    Q_PROPERTY(QString latencyNeedsSelfTest READ latencyNeedsSelfTest NOTIFY textsChanged)
    Q_PROPERTY(QString latencyNoPort READ latencyNoPort NOTIFY textsChanged)
    Q_PROPERTY(QString latencyDone READ latencyDone NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPortFailed READ latencyPortFailed NOTIFY textsChanged)
    Q_PROPERTY(QString latencyNotARig READ latencyNotARig NOTIFY textsChanged)
    Q_PROPERTY(QString latencyOtherProtocol READ latencyOtherProtocol NOTIFY textsChanged)
    Q_PROPERTY(QString latencyRigLost READ latencyRigLost NOTIFY textsChanged)
    Q_PROPERTY(QString latencyRigSilent READ latencyRigSilent NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPadSilent READ latencyPadSilent NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPadAnsweredOther READ latencyPadAnsweredOther NOTIFY textsChanged)
    Q_PROPERTY(QString latencyClockMismatch READ latencyClockMismatch NOTIFY textsChanged)
    Q_PROPERTY(QString latencySelfTestLost READ latencySelfTestLost NOTIFY textsChanged)
    Q_PROPERTY(QString latencyCancelled READ latencyCancelled NOTIFY textsChanged)
    Q_PROPERTY(QString latencyStatus READ latencyStatus NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressMedian READ latencyPressMedian NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressMin READ latencyPressMin NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressMean READ latencyPressMean NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressSd READ latencyPressSd NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressP90 READ latencyPressP90 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressP95 READ latencyPressP95 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressP99 READ latencyPressP99 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressIqr READ latencyPressIqr NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressMax READ latencyPressMax NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseMedian READ latencyReleaseMedian NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseMin READ latencyReleaseMin NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseMean READ latencyReleaseMean NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseSd READ latencyReleaseSd NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseP90 READ latencyReleaseP90 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseP95 READ latencyReleaseP95 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseP99 READ latencyReleaseP99 NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseIqr READ latencyReleaseIqr NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseMax READ latencyReleaseMax NOTIFY textsChanged)
    Q_PROPERTY(QString latencyPressOnTime READ latencyPressOnTime NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReleaseOnTime READ latencyReleaseOnTime NOTIFY textsChanged)
    Q_PROPERTY(QString latencyEarlyPresses READ latencyEarlyPresses NOTIFY textsChanged)
    Q_PROPERTY(QString latencyMissedPresses READ latencyMissedPresses NOTIFY textsChanged)
    Q_PROPERTY(QString latencyEarlyReleases READ latencyEarlyReleases NOTIFY textsChanged)
    Q_PROPERTY(QString latencyMissedReleases READ latencyMissedReleases NOTIFY textsChanged)
    Q_PROPERTY(QString latencyNotMade READ latencyNotMade NOTIFY textsChanged)
    Q_PROPERTY(QString latencyBoundLabel READ latencyBoundLabel NOTIFY textsChanged)
    Q_PROPERTY(QString latencyReportRate READ latencyReportRate NOTIFY textsChanged)
    Q_PROPERTY(QString latencyDrift READ latencyDrift NOTIFY textsChanged)
    Q_PROPERTY(QString historyLatencyDetail READ historyLatencyDetail NOTIFY textsChanged)
    Q_PROPERTY(QString historyConnectionsDiffer READ historyConnectionsDiffer NOTIFY textsChanged)
    Q_PROPERTY(QString latencyStoredTitle READ latencyStoredTitle NOTIFY textsChanged)
    Q_PROPERTY(QString historyKindLatency READ historyKindLatency NOTIFY textsChanged)
    Q_PROPERTY(QString historyLatencyHeadline READ historyLatencyHeadline NOTIFY textsChanged)
public:
    explicit S(QObject* parent = nullptr);
    ~S() override;

    // Registers the table for the locale (the locale name, else its language alone) and makes the
    // locale name current for every accessor. Keys without a table keep their English text.
    static void load(const AppLocale& locale);
    [[nodiscard]] static QString currentLocaleName();

    [[nodiscard]] QString alreadyGenerateDataToList() const {
        return text(QStringLiteral("alreadyGenerateDataToList"));
    }
    [[nodiscard]] QString avg() const { return text(QStringLiteral("avg")); }
    [[nodiscard]] QString avgPace() const { return text(QStringLiteral("avgPace")); }
    [[nodiscard]] QString avgResolution() const { return text(QStringLiteral("avgResolution")); }
    [[nodiscard]] QString back() const { return text(QStringLiteral("back")); }
    [[nodiscard]] QString begin() const { return text(QStringLiteral("begin")); }
    [[nodiscard]] QString centreCheck() const { return text(QStringLiteral("centreCheck")); }
    [[nodiscard]] QString centreTips() const { return text(QStringLiteral("centreTips")); }
    [[nodiscard]] QString channel() const { return text(QStringLiteral("channel")); }
    [[nodiscard]] QString chooseAxis() const { return text(QStringLiteral("chooseAxis")); }
    [[nodiscard]] QString circularityError() const { return text(QStringLiteral("circularityError")); }
    [[nodiscard]] QString contact() const { return text(QStringLiteral("contact")); }
    [[nodiscard]] QString controller() const { return text(QStringLiteral("controller")); }
    [[nodiscard]] QString controllerNotUsable() const { return text(QStringLiteral("controllerNotUsable")); }
    [[nodiscard]] QString count() const { return text(QStringLiteral("count")); }
    [[nodiscard]] QString dark() const { return text(QStringLiteral("dark")); }
    [[nodiscard]] QString distributionFigures() const { return text(QStringLiteral("distributionFigures")); }
    [[nodiscard]] QString driftLimit() const { return text(QStringLiteral("driftLimit")); }
    [[nodiscard]] QString drifting() const { return text(QStringLiteral("drifting")); }
    [[nodiscard]] QString duration() const { return text(QStringLiteral("duration")); }
    [[nodiscard]] QString email() const { return text(QStringLiteral("email")); }
    [[nodiscard]] QString exitApp() const { return text(QStringLiteral("exitApp")); }
    [[nodiscard]] QString firstValue() const { return text(QStringLiteral("firstValue")); }
    [[nodiscard]] QString green() const { return text(QStringLiteral("green")); }
    [[nodiscard]] QString incomplete() const { return text(QStringLiteral("incomplete")); }
    [[nodiscard]] QString index() const { return text(QStringLiteral("index")); }
    [[nodiscard]] QString intervalHistogram() const { return text(QStringLiteral("intervalHistogram")); }
    [[nodiscard]] QString intervalMs() const { return text(QStringLiteral("intervalMs")); }
    [[nodiscard]] QString intervalScatter() const { return text(QStringLiteral("intervalScatter")); }
    [[nodiscard]] QString jitter() const { return text(QStringLiteral("jitter")); }
    [[nodiscard]] QString language() const { return text(QStringLiteral("language")); }
    [[nodiscard]] QString leftStick() const { return text(QStringLiteral("leftStick")); }
    [[nodiscard]] QString lsX() const { return text(QStringLiteral("lsX")); }
    [[nodiscard]] QString lsY() const { return text(QStringLiteral("lsY")); }
    [[nodiscard]] QString max() const { return text(QStringLiteral("max")); }
    [[nodiscard]] QString maxOffset() const { return text(QStringLiteral("maxOffset")); }
    [[nodiscard]] QString maxPace() const { return text(QStringLiteral("maxPace")); }
    [[nodiscard]] QString median() const { return text(QStringLiteral("median")); }
    [[nodiscard]] QString medianRate() const { return text(QStringLiteral("medianRate")); }
    [[nodiscard]] QString meanOffset() const { return text(QStringLiteral("meanOffset")); }
    [[nodiscard]] QString measuring() const { return text(QStringLiteral("measuring")); }
    [[nodiscard]] QString min() const { return text(QStringLiteral("min")); }
    [[nodiscard]] QString minPace() const { return text(QStringLiteral("minPace")); }
    [[nodiscard]] QString minResolution() const { return text(QStringLiteral("minResolution")); }
    [[nodiscard]] QString motorJoy() const { return text(QStringLiteral("motorJoy")); }
    [[nodiscard]] QString motorTooltips() const { return text(QStringLiteral("motorTooltips")); }
    [[nodiscard]] QString motorTrigger() const { return text(QStringLiteral("motorTrigger")); }
    [[nodiscard]] QString nearestRate() const { return text(QStringLiteral("nearestRate")); }
    [[nodiscard]] QString noConnect() const { return text(QStringLiteral("noConnect")); }
    [[nodiscard]] QString noControllerFound() const { return text(QStringLiteral("noControllerFound")); }
    [[nodiscard]] QString noDrift() const { return text(QStringLiteral("noDrift")); }
    [[nodiscard]] QString normal() const { return text(QStringLiteral("normal")); }
    [[nodiscard]] QString outliers() const { return text(QStringLiteral("outliers")); }
    [[nodiscard]] QString pace() const { return text(QStringLiteral("pace")); }
    [[nodiscard]] QString paceTest() const { return text(QStringLiteral("paceTest")); }
    [[nodiscard]] QString percentile1() const { return text(QStringLiteral("percentile1")); }
    [[nodiscard]] QString percentile99() const { return text(QStringLiteral("percentile99")); }
    [[nodiscard]] QString pink() const { return text(QStringLiteral("pink")); }
    [[nodiscard]] QString pollRateTest() const { return text(QStringLiteral("pollRateTest")); }
    [[nodiscard]] QString pollrate() const { return text(QStringLiteral("pollrate")); }
    [[nodiscard]] QString purple() const { return text(QStringLiteral("purple")); }
    [[nodiscard]] QString rateDistance() const { return text(QStringLiteral("rateDistance")); }
    [[nodiscard]] QString rangeCheck() const { return text(QStringLiteral("rangeCheck")); }
    [[nodiscard]] QString rangeTips() const { return text(QStringLiteral("rangeTips")); }
    [[nodiscard]] QString reset() const { return text(QStringLiteral("reset")); }
    [[nodiscard]] QString resolutionTooltips() const { return text(QStringLiteral("resolutionTooltips")); }
    [[nodiscard]] QString rightStick() const { return text(QStringLiteral("rightStick")); }
    [[nodiscard]] QString rsX() const { return text(QStringLiteral("rsX")); }
    [[nodiscard]] QString rsY() const { return text(QStringLiteral("rsY")); }
    [[nodiscard]] QString rumbleTest() const { return text(QStringLiteral("rumbleTest")); }
    [[nodiscard]] QString samplerCrashed() const { return text(QStringLiteral("samplerCrashed")); }
    [[nodiscard]] QString samplerEnded() const { return text(QStringLiteral("samplerEnded")); }
    [[nodiscard]] QString samplerMissing() const { return text(QStringLiteral("samplerMissing")); }
    [[nodiscard]] QString samplerNoSdl() const { return text(QStringLiteral("samplerNoSdl")); }
    [[nodiscard]] QString samples() const { return text(QStringLiteral("samples")); }
    [[nodiscard]] QString saveDataToLocal() const { return text(QStringLiteral("saveDataToLocal")); }
    [[nodiscard]] QString saveDataToLocalDown() const { return text(QStringLiteral("saveDataToLocalDown")); }
    [[nodiscard]] QString secretStoreUnavailable() const { return text(QStringLiteral("secretStoreUnavailable")); }
    [[nodiscard]] QString speed() const { return text(QStringLiteral("speed")); }
    [[nodiscard]] QString stability() const { return text(QStringLiteral("stability")); }
    [[nodiscard]] QString standardDeviation() const { return text(QStringLiteral("standardDeviation")); }
    [[nodiscard]] QString sectors() const { return text(QStringLiteral("sectors")); }
    [[nodiscard]] QString stickCheck() const { return text(QStringLiteral("stickCheck")); }
    [[nodiscard]] QString themeSet() const { return text(QStringLiteral("themeSet")); }
    [[nodiscard]] QString turns() const { return text(QStringLiteral("turns")); }
    [[nodiscard]] QString value() const { return text(QStringLiteral("value")); }
    [[nodiscard]] QString viewDistribution() const { return text(QStringLiteral("viewDistribution")); }
    [[nodiscard]] QString website() const { return text(QStringLiteral("website")); }
    [[nodiscard]] QString wechat() const { return text(QStringLiteral("wechat")); }
    [[nodiscard]] QString xRange() const { return text(QStringLiteral("xRange")); }
    [[nodiscard]] QString yRange() const { return text(QStringLiteral("yRange")); }
    // report-rate and pace figures: lost samples, true rates, floor, pad under test
    [[nodiscard]] QString samplesOf() const { return text(QStringLiteral("samplesOf")); }
    [[nodiscard]] QString samplesRefused() const { return text(QStringLiteral("samplesRefused")); }
    [[nodiscard]] QString padNotConnected() const { return text(QStringLiteral("padNotConnected")); }
    [[nodiscard]] QString padDisconnected() const { return text(QStringLiteral("padDisconnected")); }
    [[nodiscard]] QString runStoppedOnLeave() const { return text(QStringLiteral("runStoppedOnLeave")); }
    [[nodiscard]] QString moveLeftStick() const { return text(QStringLiteral("moveLeftStick")); }
    [[nodiscard]] QString moveAxisSlowly() const { return text(QStringLiteral("moveAxisSlowly")); }
    [[nodiscard]] QString meanRate() const { return text(QStringLiteral("meanRate")); }
    [[nodiscard]] QString quoteRate() const { return text(QStringLiteral("quoteRate")); }
    [[nodiscard]] QString standardClass() const { return text(QStringLiteral("standardClass")); }
    [[nodiscard]] QString measuringFloor() const { return text(QStringLiteral("measuringFloor")); }
    [[nodiscard]] QString floorTooCoarse() const { return text(QStringLiteral("floorTooCoarse")); }
    [[nodiscard]] QString floorStall() const { return text(QStringLiteral("floorStall")); }
    [[nodiscard]] QString measuringPriority() const { return text(QStringLiteral("measuringPriority")); }
    [[nodiscard]] QString measuringPriorityRefused() const { return text(QStringLiteral("measuringPriorityRefused")); }
    [[nodiscard]] QString priorityRealtime() const { return text(QStringLiteral("priorityRealtime")); }
    [[nodiscard]] QString priorityHigh() const { return text(QStringLiteral("priorityHigh")); }
    [[nodiscard]] QString priorityAboveNormal() const { return text(QStringLiteral("priorityAboveNormal")); }
    [[nodiscard]] QString priorityNormal() const { return text(QStringLiteral("priorityNormal")); }
    [[nodiscard]] QString priorityBelowNormal() const { return text(QStringLiteral("priorityBelowNormal")); }
    [[nodiscard]] QString priorityIdle() const { return text(QStringLiteral("priorityIdle")); }
    // Save outcome notices of the exports.
    [[nodiscard]] QString openFolder() const { return text(QStringLiteral("openFolder")); }
    [[nodiscard]] QString retry() const { return text(QStringLiteral("retry")); }
    [[nodiscard]] QString saveFailedNoDesktop() const { return text(QStringLiteral("saveFailedNoDesktop")); }
    [[nodiscard]] QString saveFailedFolderMissing() const { return text(QStringLiteral("saveFailedFolderMissing")); }
    [[nodiscard]] QString saveFailedNoPermission() const { return text(QStringLiteral("saveFailedNoPermission")); }
    [[nodiscard]] QString saveFailedDiskFull() const { return text(QStringLiteral("saveFailedDiskFull")); }
    [[nodiscard]] QString saveFailedFileInUse() const { return text(QStringLiteral("saveFailedFileInUse")); }
    [[nodiscard]] QString saveFailedIsFolder() const { return text(QStringLiteral("saveFailedIsFolder")); }
    [[nodiscard]] QString saveFailedOther() const { return text(QStringLiteral("saveFailedOther")); }
    // Pad under test (controller list, stick check, rumble page).
    [[nodiscard]] QString padInTest() const { return text(QStringLiteral("padInTest")); }
    [[nodiscard]] QString padUnplugged() const { return text(QStringLiteral("padUnplugged")); }
    [[nodiscard]] QString padUnderTestName() const { return text(QStringLiteral("padUnderTestName")); }
    [[nodiscard]] QString padUnderTestGone() const { return text(QStringLiteral("padUnderTestGone")); }
    [[nodiscard]] QString noPadUnderTest() const { return text(QStringLiteral("noPadUnderTest")); }
    [[nodiscard]] QString pickPadHint() const { return text(QStringLiteral("pickPadHint")); }
    [[nodiscard]] QString stickCheckNeedsPad() const { return text(QStringLiteral("stickCheckNeedsPad")); }
    [[nodiscard]] QString stickCheckAbandonedUnplugged() const { return text(QStringLiteral("stickCheckAbandonedUnplugged")); }
    [[nodiscard]] QString stickCheckAbandonedChanged() const { return text(QStringLiteral("stickCheckAbandonedChanged")); }
    // Local account service and account waits
    [[nodiscard]] QString localAccountNote() const { return text(QStringLiteral("localAccountNote")); }
    [[nodiscard]] QString localAccountCode() const { return text(QStringLiteral("localAccountCode")); }
    [[nodiscard]] QString localAccountServiceFailed() const { return text(QStringLiteral("localAccountServiceFailed")); }
    [[nodiscard]] QString accountServiceUnreachable() const { return text(QStringLiteral("accountServiceUnreachable")); }
    [[nodiscard]] QString accountServiceTimedOut() const { return text(QStringLiteral("accountServiceTimedOut")); }
    [[nodiscard]] QString accountServiceBroken() const { return text(QStringLiteral("accountServiceBroken")); }
    [[nodiscard]] QString loginCancel() const { return text(QStringLiteral("loginCancel")); }
    [[nodiscard]] QString loginCancelled() const { return text(QStringLiteral("loginCancelled")); }
    [[nodiscard]] QString secretStoreTimedOut() const { return text(QStringLiteral("secretStoreTimedOut")); }
    // Accounts: password, reset, logout, locks
    [[nodiscard]] QString account() const { return text(QStringLiteral("account")); }
    [[nodiscard]] QString accountPhoneEnding() const { return text(QStringLiteral("accountPhoneEnding")); }
    [[nodiscard]] QString passwordAction() const { return text(QStringLiteral("passwordAction")); }
    [[nodiscard]] QString logout() const { return text(QStringLiteral("logout")); }
    [[nodiscard]] QString logoutNoAnswer() const { return text(QStringLiteral("logoutNoAnswer")); }
    [[nodiscard]] QString logoutNotRemoved() const { return text(QStringLiteral("logoutNotRemoved")); }
    [[nodiscard]] QString setPasswordTitle() const { return text(QStringLiteral("setPasswordTitle")); }
    [[nodiscard]] QString changePasswordTitle() const { return text(QStringLiteral("changePasswordTitle")); }
    [[nodiscard]] QString setPasswordHint() const { return text(QStringLiteral("setPasswordHint")); }
    [[nodiscard]] QString currentPassword() const { return text(QStringLiteral("currentPassword")); }
    [[nodiscard]] QString newPassword() const { return text(QStringLiteral("newPassword")); }
    [[nodiscard]] QString repeatPassword() const { return text(QStringLiteral("repeatPassword")); }
    [[nodiscard]] QString savePassword() const { return text(QStringLiteral("savePassword")); }
    [[nodiscard]] QString passwordCancel() const { return text(QStringLiteral("passwordCancel")); }
    [[nodiscard]] QString passwordTooShort() const { return text(QStringLiteral("passwordTooShort")); }
    [[nodiscard]] QString passwordsDiffer() const { return text(QStringLiteral("passwordsDiffer")); }
    [[nodiscard]] QString enterCurrentPassword() const { return text(QStringLiteral("enterCurrentPassword")); }
    [[nodiscard]] QString currentPasswordWrong() const { return text(QStringLiteral("currentPasswordWrong")); }
    [[nodiscard]] QString passwordSaved() const { return text(QStringLiteral("passwordSaved")); }
    [[nodiscard]] QString accountChecking() const { return text(QStringLiteral("accountChecking")); }
    [[nodiscard]] QString sessionEnded() const { return text(QStringLiteral("sessionEnded")); }
    [[nodiscard]] QString resetPassword() const { return text(QStringLiteral("resetPassword")); }
    [[nodiscard]] QString resetPasswordHint() const { return text(QStringLiteral("resetPasswordHint")); }
    [[nodiscard]] QString passwordReset() const { return text(QStringLiteral("passwordReset")); }
    [[nodiscard]] QString enterCode() const { return text(QStringLiteral("enterCode")); }
    [[nodiscard]] QString accountLocked() const { return text(QStringLiteral("accountLocked")); }
    [[nodiscard]] QString accountLockedNoTime() const { return text(QStringLiteral("accountLockedNoTime")); }
    [[nodiscard]] QString durationSeconds() const { return text(QStringLiteral("durationSeconds")); }
    [[nodiscard]] QString durationMinutes() const { return text(QStringLiteral("durationMinutes")); }
    [[nodiscard]] QString localCodeUse() const { return text(QStringLiteral("localCodeUse")); }
    [[nodiscard]] QString localCodeUseName() const { return text(QStringLiteral("localCodeUseName")); }
    [[nodiscard]] QString secretStoreNoAnswer() const { return text(QStringLiteral("secretStoreNoAnswer")); }

    // Texts and layout
    [[nodiscard]] QString channelLink() const { return text(QStringLiteral("channelLink")); }
    [[nodiscard]] QString viewDetailChart() const { return text(QStringLiteral("viewDetailChart")); }
    [[nodiscard]] QString speedLegend() const { return text(QStringLiteral("speedLegend")); }
    [[nodiscard]] QString chartAxisX() const { return text(QStringLiteral("chartAxisX")); }
    [[nodiscard]] QString chartAxisY() const { return text(QStringLiteral("chartAxisY")); }
    [[nodiscard]] QString zoom() const { return text(QStringLiteral("zoom")); }
    // Login page
    [[nodiscard]] QString loginSlogan() const { return text(QStringLiteral("loginSlogan")); }
    [[nodiscard]] QString loginButton() const { return text(QStringLiteral("loginButton")); }
    [[nodiscard]] QString loginExit() const { return text(QStringLiteral("loginExit")); }
    [[nodiscard]] QString smsLogin() const { return text(QStringLiteral("smsLogin")); }
    [[nodiscard]] QString passwordLogin() const { return text(QStringLiteral("passwordLogin")); }
    [[nodiscard]] QString phoneNumber() const { return text(QStringLiteral("phoneNumber")); }
    [[nodiscard]] QString forgotPassword() const { return text(QStringLiteral("forgotPassword")); }
    [[nodiscard]] QString password() const { return text(QStringLiteral("password")); }
    [[nodiscard]] QString smsCode() const { return text(QStringLiteral("smsCode")); }
    [[nodiscard]] QString sendCode() const { return text(QStringLiteral("sendCode")); }
    [[nodiscard]] QString resendIn() const { return text(QStringLiteral("resendIn")); }
    [[nodiscard]] QString enterSecret() const { return text(QStringLiteral("enterSecret")); }
    [[nodiscard]] QString loginFailed() const { return text(QStringLiteral("loginFailed")); }
    [[nodiscard]] QString enterPhone() const { return text(QStringLiteral("enterPhone")); }
    [[nodiscard]] QString codeRefused() const { return text(QStringLiteral("codeRefused")); }
    // Keyboard and screen reader
    [[nodiscard]] QString menu() const { return text(QStringLiteral("menu")); }
    // Run history
    [[nodiscard]] QString history() const { return text(QStringLiteral("history")); }
    [[nodiscard]] QString historyEmpty() const { return text(QStringLiteral("historyEmpty")); }
    [[nodiscard]] QString historyAll() const { return text(QStringLiteral("historyAll")); }
    [[nodiscard]] QString historyDate() const { return text(QStringLiteral("historyDate")); }
    [[nodiscard]] QString historyPad() const { return text(QStringLiteral("historyPad")); }
    [[nodiscard]] QString historyKind() const { return text(QStringLiteral("historyKind")); }
    [[nodiscard]] QString historyResult() const { return text(QStringLiteral("historyResult")); }
    [[nodiscard]] QString historyRate() const { return text(QStringLiteral("historyRate")); }
    [[nodiscard]] QString historyNote() const { return text(QStringLiteral("historyNote")); }
    [[nodiscard]] QString historyDelete() const { return text(QStringLiteral("historyDelete")); }
    [[nodiscard]] QString historyDeleteConfirm() const { return text(QStringLiteral("historyDeleteConfirm")); }
    [[nodiscard]] QString historyCancel() const { return text(QStringLiteral("historyCancel")); }
    [[nodiscard]] QString historyClose() const { return text(QStringLiteral("historyClose")); }
    [[nodiscard]] QString historyCompare() const { return text(QStringLiteral("historyCompare")); }
    [[nodiscard]] QString historyCompareHint() const { return text(QStringLiteral("historyCompareHint")); }
    [[nodiscard]] QString historyFigure() const { return text(QStringLiteral("historyFigure")); }
    [[nodiscard]] QString historyDifference() const { return text(QStringLiteral("historyDifference")); }
    [[nodiscard]] QString historyMovedAside() const { return text(QStringLiteral("historyMovedAside")); }
    [[nodiscard]] QString historyWriteFailed() const { return text(QStringLiteral("historyWriteFailed")); }
    [[nodiscard]] QString historyChangeFailed() const { return text(QStringLiteral("historyChangeFailed")); }
    [[nodiscard]] QString historyReadFailed() const { return text(QStringLiteral("historyReadFailed")); }
    [[nodiscard]] QString historyBusy() const { return text(QStringLiteral("historyBusy")); }
    // Run history, part 2
    [[nodiscard]] QString historyAllPads() const { return text(QStringLiteral("historyAllPads")); }
    [[nodiscard]] QString historyOpen() const { return text(QStringLiteral("historyOpen")); }
    [[nodiscard]] QString historyExportRun() const { return text(QStringLiteral("historyExportRun")); }
    [[nodiscard]] QString historyExportCsv() const { return text(QStringLiteral("historyExportCsv")); }
    [[nodiscard]] QString historyExportJson() const { return text(QStringLiteral("historyExportJson")); }
    [[nodiscard]] QString historyOverlay() const { return text(QStringLiteral("historyOverlay")); }
    [[nodiscard]] QString historyShare() const { return text(QStringLiteral("historyShare")); }
    [[nodiscard]] QString historyOutliersLeftOut() const { return text(QStringLiteral("historyOutliersLeftOut")); }
    [[nodiscard]] QString historyOpenHint() const { return text(QStringLiteral("historyOpenHint")); }
    // Names of the charts for screen readers
    [[nodiscard]] QString paceChart() const { return text(QStringLiteral("paceChart")); }
    // Button check
    [[nodiscard]] QString buttonsTest() const { return text(QStringLiteral("buttonsTest")); }
    [[nodiscard]] QString buttonsChecked() const { return text(QStringLiteral("buttonsChecked")); }
    [[nodiscard]] QString buttonsAllChecked() const { return text(QStringLiteral("buttonsAllChecked")); }
    [[nodiscard]] QString buttonsHint() const { return text(QStringLiteral("buttonsHint")); }
    [[nodiscard]] QString buttonsType() const { return text(QStringLiteral("buttonsType")); }
    [[nodiscard]] QString buttonsTypeUnknown() const { return text(QStringLiteral("buttonsTypeUnknown")); }
    [[nodiscard]] QString buttonsUnmapped() const { return text(QStringLiteral("buttonsUnmapped")); }
    [[nodiscard]] QString buttonsTriggers() const { return text(QStringLiteral("buttonsTriggers")); }
    [[nodiscard]] QString buttonsRest() const { return text(QStringLiteral("buttonsRest")); }
    [[nodiscard]] QString buttonsMax() const { return text(QStringLiteral("buttonsMax")); }
    [[nodiscard]] QString buttonsFullTravel() const { return text(QStringLiteral("buttonsFullTravel")); }
    [[nodiscard]] QString buttonsNotFullTravel() const { return text(QStringLiteral("buttonsNotFullTravel")); }
    [[nodiscard]] QString buttonsRestDeadZone() const { return text(QStringLiteral("buttonsRestDeadZone")); }
    [[nodiscard]] QString buttonsChatter() const { return text(QStringLiteral("buttonsChatter")); }
    [[nodiscard]] QString buttonsChatterNone() const { return text(QStringLiteral("buttonsChatterNone")); }
    [[nodiscard]] QString buttonsChatterSome() const { return text(QStringLiteral("buttonsChatterSome")); }
    [[nodiscard]] QString buttonsChatterRule() const { return text(QStringLiteral("buttonsChatterRule")); }
    [[nodiscard]] QString buttonsPressed() const { return text(QStringLiteral("buttonsPressed")); }
    [[nodiscard]] QString buttonsCheckedMark() const { return text(QStringLiteral("buttonsCheckedMark")); }
    [[nodiscard]] QString buttonsToCheck() const { return text(QStringLiteral("buttonsToCheck")); }
    [[nodiscard]] QString buttonsTouchpad() const { return text(QStringLiteral("buttonsTouchpad")); }
    [[nodiscard]] QString buttonsAxes() const { return text(QStringLiteral("buttonsAxes")); }
    [[nodiscard]] QString buttonsTypeVirtual() const { return text(QStringLiteral("buttonsTypeVirtual")); }
    [[nodiscard]] QString buttonsSensors() const { return text(QStringLiteral("buttonsSensors")); }
    [[nodiscard]] QString buttonsGyro() const { return text(QStringLiteral("buttonsGyro")); }
    [[nodiscard]] QString buttonsAccel() const { return text(QStringLiteral("buttonsAccel")); }
    [[nodiscard]] QString buttonsSensorRate() const { return text(QStringLiteral("buttonsSensorRate")); }
    [[nodiscard]] QString buttonsNoSensors() const { return text(QStringLiteral("buttonsNoSensors")); }
    // Report rate at rest (motion sensor)
    [[nodiscard]] QString padHasNoSensor() const { return text(QStringLiteral("padHasNoSensor")); }
    [[nodiscard]] QString methodStick() const { return text(QStringLiteral("methodStick")); }
    [[nodiscard]] QString methodSensor() const { return text(QStringLiteral("methodSensor")); }
    [[nodiscard]] QString sensorInstruction() const { return text(QStringLiteral("sensorInstruction")); }
    [[nodiscard]] QString sensorSilent() const { return text(QStringLiteral("sensorSilent")); }
    [[nodiscard]] QString sensorUnreachable() const { return text(QStringLiteral("sensorUnreachable")); }
    [[nodiscard]] QString clocksTitle() const { return text(QStringLiteral("clocksTitle")); }
    [[nodiscard]] QString clocksFigures() const { return text(QStringLiteral("clocksFigures")); }
    [[nodiscard]] QString clocksAgree() const { return text(QStringLiteral("clocksAgree")); }
    [[nodiscard]] QString clocksDelayedOnWay() const { return text(QStringLiteral("clocksDelayedOnWay")); }
    [[nodiscard]] QString clocksPadSkips() const { return text(QStringLiteral("clocksPadSkips")); }
    [[nodiscard]] QString clocksPadUneven() const { return text(QStringLiteral("clocksPadUneven")); }
    [[nodiscard]] QString clocksPadless() const { return text(QStringLiteral("clocksPadless")); }
    [[nodiscard]] QString clocksNoPadTime() const { return text(QStringLiteral("clocksNoPadTime")); }
    [[nodiscard]] QString clocksStampsBySdl() const { return text(QStringLiteral("clocksStampsBySdl")); }
    // Report rate at rest: the headline by the pad's clock
    [[nodiscard]] QString standardClassByPadClock() const { return text(QStringLiteral("standardClassByPadClock")); }
    // Run history, part 3
    [[nodiscard]] QString historyLeftTriggerMax() const { return text(QStringLiteral("historyLeftTriggerMax")); }
    [[nodiscard]] QString historyRightTriggerMax() const { return text(QStringLiteral("historyRightTriggerMax")); }
    [[nodiscard]] QString historyLeftTriggerRest() const { return text(QStringLiteral("historyLeftTriggerRest")); }
    [[nodiscard]] QString historyRightTriggerRest() const { return text(QStringLiteral("historyRightTriggerRest")); }
    // Names for a screen reader
    [[nodiscard]] QString testScreenTitle() const { return text(QStringLiteral("testScreenTitle")); }
    [[nodiscard]] QString close() const { return text(QStringLiteral("close")); }
    [[nodiscard]] QString intervalListName() const { return text(QStringLiteral("intervalListName")); }
    [[nodiscard]] QString paceListName() const { return text(QStringLiteral("paceListName")); }
    [[nodiscard]] QString historyListName() const { return text(QStringLiteral("historyListName")); }
    [[nodiscard]] QString stickSections() const { return text(QStringLiteral("stickSections")); }
    [[nodiscard]] QString stickSectionRange() const { return text(QStringLiteral("stickSectionRange")); }
    [[nodiscard]] QString stickSectionDeadZones() const { return text(QStringLiteral("stickSectionDeadZones")); }
    [[nodiscard]] QString stickSectionSnapback() const { return text(QStringLiteral("stickSectionSnapback")); }
    [[nodiscard]] QString stickSectionTriggers() const { return text(QStringLiteral("stickSectionTriggers")); }
    [[nodiscard]] QString deadZoneCheck() const { return text(QStringLiteral("deadZoneCheck")); }
    [[nodiscard]] QString deadZoneTips() const { return text(QStringLiteral("deadZoneTips")); }
    [[nodiscard]] QString deadZoneLetGo() const { return text(QStringLiteral("deadZoneLetGo")); }
    [[nodiscard]] QString deadZonePush() const { return text(QStringLiteral("deadZonePush")); }
    [[nodiscard]] QString deadZoneTooFast() const { return text(QStringLiteral("deadZoneTooFast")); }
    [[nodiscard]] QString deadZoneWrongWay() const { return text(QStringLiteral("deadZoneWrongWay")); }
    [[nodiscard]] QString deadZoneNotToEdge() const { return text(QStringLiteral("deadZoneNotToEdge")); }
    [[nodiscard]] QString directionRight() const { return text(QStringLiteral("directionRight")); }
    [[nodiscard]] QString directionUpRight() const { return text(QStringLiteral("directionUpRight")); }
    [[nodiscard]] QString directionUp() const { return text(QStringLiteral("directionUp")); }
    [[nodiscard]] QString directionUpLeft() const { return text(QStringLiteral("directionUpLeft")); }
    [[nodiscard]] QString directionLeft() const { return text(QStringLiteral("directionLeft")); }
    [[nodiscard]] QString directionDownLeft() const { return text(QStringLiteral("directionDownLeft")); }
    [[nodiscard]] QString directionDown() const { return text(QStringLiteral("directionDown")); }
    [[nodiscard]] QString directionDownRight() const { return text(QStringLiteral("directionDownRight")); }
    [[nodiscard]] QString deadZoneDirection() const { return text(QStringLiteral("deadZoneDirection")); }
    [[nodiscard]] QString deadZoneLeaves() const { return text(QStringLiteral("deadZoneLeaves")); }
    [[nodiscard]] QString deadZoneFirstStep() const { return text(QStringLiteral("deadZoneFirstStep")); }
    [[nodiscard]] QString deadZoneFullScale() const { return text(QStringLiteral("deadZoneFullScale")); }
    [[nodiscard]] QString deadZoneJump() const { return text(QStringLiteral("deadZoneJump")); }
    [[nodiscard]] QString deadZoneNone() const { return text(QStringLiteral("deadZoneNone")); }
    [[nodiscard]] QString deadZoneRestsOff() const { return text(QStringLiteral("deadZoneRestsOff")); }
    [[nodiscard]] QString deadZoneShape() const { return text(QStringLiteral("deadZoneShape")); }
    [[nodiscard]] QString deadZoneRound() const { return text(QStringLiteral("deadZoneRound")); }
    [[nodiscard]] QString deadZoneSquare() const { return text(QStringLiteral("deadZoneSquare")); }
    [[nodiscard]] QString deadZoneNoShape() const { return text(QStringLiteral("deadZoneNoShape")); }
    [[nodiscard]] QString deadZoneRatio() const { return text(QStringLiteral("deadZoneRatio")); }
    [[nodiscard]] QString deadZoneRowName() const { return text(QStringLiteral("deadZoneRowName")); }
    [[nodiscard]] QString deadZoneRowJump() const { return text(QStringLiteral("deadZoneRowJump")); }
    [[nodiscard]] QString circularity48() const { return text(QStringLiteral("circularity48")); }
    [[nodiscard]] QString fullScaleSectors() const { return text(QStringLiteral("fullScaleSectors")); }
    [[nodiscard]] QString lowestSector() const { return text(QStringLiteral("lowestSector")); }
    [[nodiscard]] QString snapbackCheck() const { return text(QStringLiteral("snapbackCheck")); }
    [[nodiscard]] QString snapbackTips() const { return text(QStringLiteral("snapbackTips")); }
    [[nodiscard]] QString snapbackHold() const { return text(QStringLiteral("snapbackHold")); }
    [[nodiscard]] QString snapbackLetGo() const { return text(QStringLiteral("snapbackLetGo")); }
    [[nodiscard]] QString snapbackSettling() const { return text(QStringLiteral("snapbackSettling")); }
    [[nodiscard]] QString snapbackGuided() const { return text(QStringLiteral("snapbackGuided")); }
    [[nodiscard]] QString snapbackOvershoot() const { return text(QStringLiteral("snapbackOvershoot")); }
    [[nodiscard]] QString snapbackSettle() const { return text(QStringLiteral("snapbackSettle")); }
    [[nodiscard]] QString snapbackNotSettled() const { return text(QStringLiteral("snapbackNotSettled")); }
    [[nodiscard]] QString snapbackOpposite() const { return text(QStringLiteral("snapbackOpposite")); }
    [[nodiscard]] QString snapbackOppositeYes() const { return text(QStringLiteral("snapbackOppositeYes")); }
    [[nodiscard]] QString snapbackOppositeNo() const { return text(QStringLiteral("snapbackOppositeNo")); }
    [[nodiscard]] QString snapbackHeld() const { return text(QStringLiteral("snapbackHeld")); }
    [[nodiscard]] QString triggerCheck() const { return text(QStringLiteral("triggerCheck")); }
    [[nodiscard]] QString triggerTips() const { return text(QStringLiteral("triggerTips")); }
    [[nodiscard]] QString triggerLetGo() const { return text(QStringLiteral("triggerLetGo")); }
    [[nodiscard]] QString triggerPulling() const { return text(QStringLiteral("triggerPulling")); }
    [[nodiscard]] QString triggerTooFast() const { return text(QStringLiteral("triggerTooFast")); }
    [[nodiscard]] QString triggerMissing() const { return text(QStringLiteral("triggerMissing")); }
    [[nodiscard]] QString triggerLeft() const { return text(QStringLiteral("triggerLeft")); }
    [[nodiscard]] QString triggerRight() const { return text(QStringLiteral("triggerRight")); }
    [[nodiscard]] QString triggerDistinct() const { return text(QStringLiteral("triggerDistinct")); }
    [[nodiscard]] QString triggerBits() const { return text(QStringLiteral("triggerBits")); }
    [[nodiscard]] QString triggerAtLeast() const { return text(QStringLiteral("triggerAtLeast")); }
    [[nodiscard]] QString triggerLevels() const { return text(QStringLiteral("triggerLevels")); }
    [[nodiscard]] QString triggerStep() const { return text(QStringLiteral("triggerStep")); }
    [[nodiscard]] QString triggerRest() const { return text(QStringLiteral("triggerRest")); }
    [[nodiscard]] QString triggerMax() const { return text(QStringLiteral("triggerMax")); }
    [[nodiscard]] QString triggerTravel() const { return text(QStringLiteral("triggerTravel")); }
    [[nodiscard]] QString triggerSdlNote() const { return text(QStringLiteral("triggerSdlNote")); }
    [[nodiscard]] QString historyDeadZoneRight() const { return text(QStringLiteral("historyDeadZoneRight")); }
    [[nodiscard]] QString historyDeadZoneLeft() const { return text(QStringLiteral("historyDeadZoneLeft")); }
    [[nodiscard]] QString historyDeadZoneUp() const { return text(QStringLiteral("historyDeadZoneUp")); }
    [[nodiscard]] QString historyDeadZoneDown() const { return text(QStringLiteral("historyDeadZoneDown")); }
    [[nodiscard]] QString historyFirstStepRight() const { return text(QStringLiteral("historyFirstStepRight")); }
    [[nodiscard]] QString historyFirstStepLeft() const { return text(QStringLiteral("historyFirstStepLeft")); }
    [[nodiscard]] QString historyFirstStepUp() const { return text(QStringLiteral("historyFirstStepUp")); }
    [[nodiscard]] QString historyFirstStepDown() const { return text(QStringLiteral("historyFirstStepDown")); }
    [[nodiscard]] QString historyFullScaleRight() const { return text(QStringLiteral("historyFullScaleRight")); }
    [[nodiscard]] QString historyFullScaleLeft() const { return text(QStringLiteral("historyFullScaleLeft")); }
    [[nodiscard]] QString historyFullScaleUp() const { return text(QStringLiteral("historyFullScaleUp")); }
    [[nodiscard]] QString historyFullScaleDown() const { return text(QStringLiteral("historyFullScaleDown")); }
    [[nodiscard]] QString historyDeadZoneShape() const { return text(QStringLiteral("historyDeadZoneShape")); }
    [[nodiscard]] QString historyDeadZoneRatio() const { return text(QStringLiteral("historyDeadZoneRatio")); }
    [[nodiscard]] QString historyFullScaleSectors() const { return text(QStringLiteral("historyFullScaleSectors")); }
    [[nodiscard]] QString historyTriggerStep() const { return text(QStringLiteral("historyTriggerStep")); }
    [[nodiscard]] QString historyTriggerFiner() const { return text(QStringLiteral("historyTriggerFiner")); }
    [[nodiscard]] QString historyStickOrTrigger() const { return text(QStringLiteral("historyStickOrTrigger")); }
    // Report-rate distribution and run history, part 4
    [[nodiscard]] QString longIntervals() const { return text(QStringLiteral("longIntervals")); }
    [[nodiscard]] QString bunchedIntervals() const { return text(QStringLiteral("bunchedIntervals")); }
    [[nodiscard]] QString robustCountsRule() const { return text(QStringLiteral("robustCountsRule")); }
    [[nodiscard]] QString clocksNotKept() const { return text(QStringLiteral("clocksNotKept")); }
    [[nodiscard]] QString historyMedianHeadline() const { return text(QStringLiteral("historyMedianHeadline")); }
    [[nodiscard]] QString historySamples() const { return text(QStringLiteral("historySamples")); }
    [[nodiscard]] QString historySamplesOf() const { return text(QStringLiteral("historySamplesOf")); }
    [[nodiscard]] QString historyPadClock() const { return text(QStringLiteral("historyPadClock")); }
    [[nodiscard]] QString historyComputerClock() const { return text(QStringLiteral("historyComputerClock")); }
    [[nodiscard]] QString historyStandardClass() const { return text(QStringLiteral("historyStandardClass")); }
    [[nodiscard]] QString historyMethod() const { return text(QStringLiteral("historyMethod")); }
    [[nodiscard]] QString historyMethodsDiffer() const { return text(QStringLiteral("historyMethodsDiffer")); }
    [[nodiscard]] QString historyClocksDiffer() const { return text(QStringLiteral("historyClocksDiffer")); }
    // Keyboard, screen reader and labels
    [[nodiscard]] QString stop() const { return text(QStringLiteral("stop")); }
    [[nodiscard]] QString leftTrigger() const { return text(QStringLiteral("leftTrigger")); }
    [[nodiscard]] QString rightTrigger() const { return text(QStringLiteral("rightTrigger")); }
    [[nodiscard]] QString rumbleNeedsPad() const { return text(QStringLiteral("rumbleNeedsPad")); }
    [[nodiscard]] QString noticeKeys() const { return text(QStringLiteral("noticeKeys")); }
    [[nodiscard]] QString languageName() const { return text(QStringLiteral("languageName")); }
    [[nodiscard]] QString languageButton() const { return text(QStringLiteral("languageButton")); }
    [[nodiscard]] QString showPassword() const { return text(QStringLiteral("showPassword")); }
    [[nodiscard]] QString hidePassword() const { return text(QStringLiteral("hidePassword")); }
    [[nodiscard]] QString listSeparator() const { return text(QStringLiteral("listSeparator")); }

    // Input latency
    [[nodiscard]] QString buttonsModeCheck() const { return text(QStringLiteral("buttonsModeCheck")); }
    [[nodiscard]] QString latencyTitle() const { return text(QStringLiteral("latencyTitle")); }
    [[nodiscard]] QString latencyModes() const { return text(QStringLiteral("latencyModes")); }
    [[nodiscard]] QString latencyPort() const { return text(QStringLiteral("latencyPort")); }
    [[nodiscard]] QString latencyRefresh() const { return text(QStringLiteral("latencyRefresh")); }
    [[nodiscard]] QString latencyPortHint() const { return text(QStringLiteral("latencyPortHint")); }
    [[nodiscard]] QString latencyButton() const { return text(QStringLiteral("latencyButton")); }
    [[nodiscard]] QString latencyButtonNumber() const { return text(QStringLiteral("latencyButtonNumber")); }
    [[nodiscard]] QString latencyPresses() const { return text(QStringLiteral("latencyPresses")); }
    [[nodiscard]] QString latencyConnection() const { return text(QStringLiteral("latencyConnection")); }
    [[nodiscard]] QString connectionCable() const { return text(QStringLiteral("connectionCable")); }
    [[nodiscard]] QString connectionBluetooth() const { return text(QStringLiteral("connectionBluetooth")); }
    [[nodiscard]] QString connectionDongle() const { return text(QStringLiteral("connectionDongle")); }
    [[nodiscard]] QString latencySelfTest() const { return text(QStringLiteral("latencySelfTest")); }
    [[nodiscard]] QString latencySelfTestFirst() const { return text(QStringLiteral("latencySelfTestFirst")); }
    [[nodiscard]] QString latencyPadTips() const { return text(QStringLiteral("latencyPadTips")); }
    [[nodiscard]] QString latencyConnecting() const { return text(QStringLiteral("latencyConnecting")); }
    [[nodiscard]] QString latencyMapping() const { return text(QStringLiteral("latencyMapping")); }
    [[nodiscard]] QString latencyWaitingForPad() const { return text(QStringLiteral("latencyWaitingForPad")); }
    [[nodiscard]] QString latencyProgress() const { return text(QStringLiteral("latencyProgress")); }
    [[nodiscard]] QString latencyMedianSoFar() const { return text(QStringLiteral("latencyMedianSoFar")); }
    [[nodiscard]] QString latencyPress() const { return text(QStringLiteral("latencyPress")); }
    [[nodiscard]] QString latencyRelease() const { return text(QStringLiteral("latencyRelease")); }
    [[nodiscard]] QString latencyCount() const { return text(QStringLiteral("latencyCount")); }
    [[nodiscard]] QString latencyMean() const { return text(QStringLiteral("latencyMean")); }
    [[nodiscard]] QString latencyP90() const { return text(QStringLiteral("latencyP90")); }
    [[nodiscard]] QString latencyP95() const { return text(QStringLiteral("latencyP95")); }
    [[nodiscard]] QString latencyP99() const { return text(QStringLiteral("latencyP99")); }
    [[nodiscard]] QString latencyIqr() const { return text(QStringLiteral("latencyIqr")); }
    [[nodiscard]] QString latencyFigureSpoken() const { return text(QStringLiteral("latencyFigureSpoken")); }
    [[nodiscard]] QString latencyOnTime() const { return text(QStringLiteral("latencyOnTime")); }
    [[nodiscard]] QString latencyCounts() const { return text(QStringLiteral("latencyCounts")); }
    [[nodiscard]] QString latencyBound() const { return text(QStringLiteral("latencyBound")); }
    [[nodiscard]] QString latencyGrid() const { return text(QStringLiteral("latencyGrid")); }
    [[nodiscard]] QString latencyNoGrid() const { return text(QStringLiteral("latencyNoGrid")); }
    [[nodiscard]] QString latencyHistogram() const { return text(QStringLiteral("latencyHistogram")); }
    [[nodiscard]] QString latencyScatter() const { return text(QStringLiteral("latencyScatter")); }
    [[nodiscard]] QString latencyPhaseAxis() const { return text(QStringLiteral("latencyPhaseAxis")); }
    [[nodiscard]] QString latencyAxisMs() const { return text(QStringLiteral("latencyAxisMs")); }
    [[nodiscard]] QString latencyAxisCount() const { return text(QStringLiteral("latencyAxisCount")); }
    [[nodiscard]] QString latencySelfTestSummary() const { return text(QStringLiteral("latencySelfTestSummary")); }
    [[nodiscard]] QString latencySelfTestPassed() const { return text(QStringLiteral("latencySelfTestPassed")); }
    [[nodiscard]] QString latencySelfTestFailed() const { return text(QStringLiteral("latencySelfTestFailed")); }
    [[nodiscard]] QString latencySelfTestUnfinished() const { return text(QStringLiteral("latencySelfTestUnfinished")); }
    [[nodiscard]] QString latencyNeedsSelfTest() const { return text(QStringLiteral("latencyNeedsSelfTest")); }
    [[nodiscard]] QString latencyNoPort() const { return text(QStringLiteral("latencyNoPort")); }
    [[nodiscard]] QString latencyDone() const { return text(QStringLiteral("latencyDone")); }
    [[nodiscard]] QString latencyPortFailed() const { return text(QStringLiteral("latencyPortFailed")); }
    [[nodiscard]] QString latencyNotARig() const { return text(QStringLiteral("latencyNotARig")); }
    [[nodiscard]] QString latencyOtherProtocol() const { return text(QStringLiteral("latencyOtherProtocol")); }
    [[nodiscard]] QString latencyRigLost() const { return text(QStringLiteral("latencyRigLost")); }
    [[nodiscard]] QString latencyRigSilent() const { return text(QStringLiteral("latencyRigSilent")); }
    [[nodiscard]] QString latencyPadSilent() const { return text(QStringLiteral("latencyPadSilent")); }
    [[nodiscard]] QString latencyPadAnsweredOther() const { return text(QStringLiteral("latencyPadAnsweredOther")); }
    [[nodiscard]] QString latencyClockMismatch() const { return text(QStringLiteral("latencyClockMismatch")); }
    [[nodiscard]] QString latencySelfTestLost() const { return text(QStringLiteral("latencySelfTestLost")); }
    [[nodiscard]] QString latencyCancelled() const { return text(QStringLiteral("latencyCancelled")); }
    [[nodiscard]] QString latencyStatus() const { return text(QStringLiteral("latencyStatus")); }
    [[nodiscard]] QString latencyPressMedian() const { return text(QStringLiteral("latencyPressMedian")); }
    [[nodiscard]] QString latencyPressMin() const { return text(QStringLiteral("latencyPressMin")); }
    [[nodiscard]] QString latencyPressMean() const { return text(QStringLiteral("latencyPressMean")); }
    [[nodiscard]] QString latencyPressSd() const { return text(QStringLiteral("latencyPressSd")); }
    [[nodiscard]] QString latencyPressP90() const { return text(QStringLiteral("latencyPressP90")); }
    [[nodiscard]] QString latencyPressP95() const { return text(QStringLiteral("latencyPressP95")); }
    [[nodiscard]] QString latencyPressP99() const { return text(QStringLiteral("latencyPressP99")); }
    [[nodiscard]] QString latencyPressIqr() const { return text(QStringLiteral("latencyPressIqr")); }
    [[nodiscard]] QString latencyPressMax() const { return text(QStringLiteral("latencyPressMax")); }
    [[nodiscard]] QString latencyReleaseMedian() const { return text(QStringLiteral("latencyReleaseMedian")); }
    [[nodiscard]] QString latencyReleaseMin() const { return text(QStringLiteral("latencyReleaseMin")); }
    [[nodiscard]] QString latencyReleaseMean() const { return text(QStringLiteral("latencyReleaseMean")); }
    [[nodiscard]] QString latencyReleaseSd() const { return text(QStringLiteral("latencyReleaseSd")); }
    [[nodiscard]] QString latencyReleaseP90() const { return text(QStringLiteral("latencyReleaseP90")); }
    [[nodiscard]] QString latencyReleaseP95() const { return text(QStringLiteral("latencyReleaseP95")); }
    [[nodiscard]] QString latencyReleaseP99() const { return text(QStringLiteral("latencyReleaseP99")); }
    [[nodiscard]] QString latencyReleaseIqr() const { return text(QStringLiteral("latencyReleaseIqr")); }
    [[nodiscard]] QString latencyReleaseMax() const { return text(QStringLiteral("latencyReleaseMax")); }
    [[nodiscard]] QString latencyPressOnTime() const { return text(QStringLiteral("latencyPressOnTime")); }
    [[nodiscard]] QString latencyReleaseOnTime() const { return text(QStringLiteral("latencyReleaseOnTime")); }
    [[nodiscard]] QString latencyEarlyPresses() const { return text(QStringLiteral("latencyEarlyPresses")); }
    [[nodiscard]] QString latencyMissedPresses() const { return text(QStringLiteral("latencyMissedPresses")); }
    [[nodiscard]] QString latencyEarlyReleases() const { return text(QStringLiteral("latencyEarlyReleases")); }
    [[nodiscard]] QString latencyMissedReleases() const { return text(QStringLiteral("latencyMissedReleases")); }
    [[nodiscard]] QString latencyNotMade() const { return text(QStringLiteral("latencyNotMade")); }
    [[nodiscard]] QString latencyBoundLabel() const { return text(QStringLiteral("latencyBoundLabel")); }
    [[nodiscard]] QString latencyReportRate() const { return text(QStringLiteral("latencyReportRate")); }
    [[nodiscard]] QString latencyDrift() const { return text(QStringLiteral("latencyDrift")); }
    [[nodiscard]] QString historyLatencyDetail() const { return text(QStringLiteral("historyLatencyDetail")); }
    [[nodiscard]] QString historyConnectionsDiffer() const { return text(QStringLiteral("historyConnectionsDiffer")); }
    [[nodiscard]] QString latencyStoredTitle() const { return text(QStringLiteral("latencyStoredTitle")); }
    [[nodiscard]] QString historyKindLatency() const { return text(QStringLiteral("historyKindLatency")); }
    [[nodiscard]] QString historyLatencyHeadline() const { return text(QStringLiteral("historyLatencyHeadline")); }
signals:
    void textsChanged();

private:
    [[nodiscard]] static QString text(const QString& key);
};
