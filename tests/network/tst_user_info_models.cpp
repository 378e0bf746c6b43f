// Decoding of the account service's user record: every member must be there with its kind.
#include "models/user_info/user_response_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject validRecord() {
    return QJsonDocument::fromJson(R"({
        "status": 0, "errorcode": 0,
        "data": {
            "id": 9007199254740993, "phone": "13800138000", "account": "acct",
            "info": {
                "username": "小明", "gender": 1, "avatar": "a.png", "birthday": "2000-01-01",
                "coin": 12.9, "exp": -3.7, "level": 4, "draw_lottery_counts": 2,
                "count_follow": "5", "count_fans": "6", "description": "d", "games": "g", "address": "x"
            },
            "auth": {"username_style": "s", "avatar_pendant": "p", "status_symbol": "v", "bgimg": "b"},
            "foruminfo": {"count": 3, "hot_count": "7"}
        }})")
        .object();
}

// Replaces (or, with an undefined value, removes) the member at a dotted path.
QJsonObject withMember(QJsonObject object, QStringList path, const QJsonValue& value) {
    const QString key = path.takeFirst();
    if (path.isEmpty()) {
        if (value.isUndefined()) {
            object.remove(key);
        } else {
            object.insert(key, value);
        }
    } else {
        object.insert(key, withMember(object.value(key).toObject(), path, value));
    }
    return object;
}

} // namespace

class TestUserInfoModels : public QObject {
    Q_OBJECT

private slots:
    void decodesAFullRecord();
    void rejectsAMissingOrWrongMember_data();
    void rejectsAMissingOrWrongMember();
};

void TestUserInfoModels::decodesAFullRecord() {
    QString error;
    const std::optional<UserResponseModel> record = UserResponseModel::fromJson(validRecord(), &error);
    QVERIFY2(record, qPrintable(error));
    const UserDataModel& data = record->data;
    QCOMPARE(data.id, 9007199254740993LL); // beyond a double's precision, still exact
    QCOMPARE(data.phone, "13800138000");
    QCOMPARE(data.info.username, "小明");
    QCOMPARE(data.info.coin, 12); // integer part, toward zero
    QCOMPARE(data.info.exp, -3);
    QCOMPARE(data.info.draw_lottery_counts, 2);
    QCOMPARE(data.info.address, "x");
    QCOMPARE(data.auth.bgimg, "b");
    QCOMPARE(data.foruminfo.count, 3);
    QCOMPARE(data.foruminfo.hot_count, "7");
}

void TestUserInfoModels::rejectsAMissingOrWrongMember_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value"); // undefined: the member is removed
    QTest::addColumn<QString>("error");

    const QJsonValue missing(QJsonValue::Undefined);
    QTest::newRow("status missing") << "status" << missing << "status: missing";
    QTest::newRow("errorcode as text") << "errorcode" << QJsonValue("0") << "errorcode: not a number";
    QTest::newRow("data missing") << "data" << missing << "data: missing";
    QTest::newRow("data null") << "data" << QJsonValue(QJsonValue::Null) << "data: null";
    QTest::newRow("data a list") << "data" << QJsonValue(QJsonArray()) << "data: not an object";
    QTest::newRow("id a boolean") << "data.id" << QJsonValue(true) << "data.id: not a number";
    QTest::newRow("phone a number") << "data.phone" << QJsonValue(138) << "data.phone: not a string";
    QTest::newRow("info missing") << "data.info" << missing << "data.info: missing";
    QTest::newRow("coin as text") << "data.info.coin" << QJsonValue("12") << "data.info.coin: not a number";
    QTest::newRow("coin null") << "data.info.coin" << QJsonValue(QJsonValue::Null) << "data.info.coin: null";
    QTest::newRow("coin too large") << "data.info.coin" << QJsonValue(1e300) << "data.info.coin: number out of range";
    QTest::newRow("address missing") << "data.info.address" << missing << "data.info.address: missing";
    QTest::newRow("bgimg null") << "data.auth.bgimg" << QJsonValue(QJsonValue::Null) << "data.auth.bgimg: null";
    QTest::newRow("foruminfo text") << "data.foruminfo" << QJsonValue("{}") << "data.foruminfo: not an object";
    QTest::newRow("hot_count a number") << "data.foruminfo.hot_count" << QJsonValue(7)
                                        << "data.foruminfo.hot_count: not a string";
}

void TestUserInfoModels::rejectsAMissingOrWrongMember() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, error);

    QString reported;
    const auto record = UserResponseModel::fromJson(withMember(validRecord(), path.split('.'), value), &reported);
    QVERIFY(!record);
    QCOMPARE(reported, error);
}

QTEST_GUILESS_MAIN(TestUserInfoModels)
#include "tst_user_info_models.moc"
