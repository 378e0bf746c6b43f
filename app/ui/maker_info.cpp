/*
 * Each getter decodes a UTF-8 constant from settings into a new QString on every call; nothing is
 * cached, so the getters share no state.
 */
#include "ui/maker_info.h"

#include "settings.h"

QString MakerInfo::contactPhone() { return QString::fromUtf8(settings::contactPhone); }
QString MakerInfo::serviceEmail() { return QString::fromUtf8(settings::serviceEmail); }
QString MakerInfo::channelPage() { return QString::fromUtf8(settings::channelPage); }
QString MakerInfo::websiteAddress() { return QString::fromUtf8(settings::websiteAddress); }
QString MakerInfo::wechatContactLink() { return QString::fromUtf8(settings::wechatContactLink); }
