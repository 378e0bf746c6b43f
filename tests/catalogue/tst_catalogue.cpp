#include "catalogue/app_localization_delegate.h"
#include "catalogue/messages_all.h"
#include "catalogue/s.h"

#include <QFile>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The country matters for Chinese: "zh" alone finds no table (see lookup_data), while "en" needs
// none.
const AppLocale kEnglish{QStringLiteral("en"), {}};
const AppLocale kChinese{QStringLiteral("zh"), QStringLiteral("CN")};

// The fields stand in the column order of the file, because readMessages() fills them by position.
struct Message {
    QString key;
    QString english;
    QString chinese;
};

// messages.tsv holds the agreed texts, one key a line: key, English, Chinese, tab-separated.
QList<Message> readMessages() {
    QFile file(QStringLiteral(MESSAGES_TSV));
    // qFatal() ends the whole run: without the file there is nothing to compare with.
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot open %s", MESSAGES_TSV);
    }
    QList<Message> messages;
    // Skipping empty parts drops blank lines and the empty piece after the last newline, which
    // would otherwise fail the field count below.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) {
            continue;
        }
        // Empty fields are kept here, so "key<tab><tab>text" still has three fields and an empty
        // English text. A tab inside a text makes a fourth field and ends the run.
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3) {
            qFatal("malformed line in messages.tsv: %s", qPrintable(line));
        }
        messages.append({fields[0], fields[1], fields[2]});
    }
    return messages;
}

// Reads by property name, in the order of messages, so the result can be compared with a list of
// expected texts index by index. A key that S lacks gives an empty string rather than an error.
QStringList textsOf(const S& catalogue, const QList<Message>& messages) {
    QStringList texts;
    for (const Message& m : messages) {
        texts.append(catalogue.property(m.key.toUtf8()).toString());
    }
    return texts;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_messages = readMessages();
        QCOMPARE(m_messages.size(), 477);
    }

    // Every key is a notifying property of S, and S has no property that is not a key.
    void everyKeyIsANotifyingProperty() {
        QStringList keys;
        for (const Message& m : m_messages) {
            keys.append(m.key);
        }
        QStringList properties;
        const QMetaObject& mo = S::staticMetaObject;
        const QMetaMethod textsChanged = QMetaMethod::fromSignal(&S::textsChanged);
        // Starting at propertyOffset() leaves out objectName, which S inherits from QObject and
        // which is no key.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            const QMetaProperty property = mo.property(i);
            properties.append(QString::fromLatin1(property.name()));
            QVERIFY2(property.notifySignal() == textsChanged, property.name());
        }
        // Sorted because the file and the class may list the keys in different orders. A key that
        // stands twice in the file still fails, as the lists then differ in length.
        keys.sort();
        properties.sort();
        QCOMPARE(properties, keys);
    }

    // Both tables hold exactly the keys of S, each with a text that is not empty or blank: a screen
    // never falls back to the English text, nor shows an empty label, in either language.
    void everyKeyHasATextInBothLanguages() {
        QStringList keys;
        const QMetaObject& mo = S::staticMetaObject;
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            keys.append(QString::fromLatin1(mo.property(i).name()));
        }
        keys.sort();
        for (const MessageTable* table : {&messages::english(), &messages::chineseChina()}) {
            QStringList tableKeys = table->keys();
            tableKeys.sort();
            QCOMPARE(tableKeys, keys);
            for (auto it = table->cbegin(); it != table->cend(); ++it) {
                QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key()));
            }
        }
    }

    // The English table names things in Latin letters only: no Han character (U+3400 to U+9FFF,
    // U+F900 to U+FAFF) and no full-width punctuation (U+3000 to U+303F, U+FF00 to U+FFEF).
    void englishHasNoHanCharacter() {
        for (auto it = messages::english().cbegin(); it != messages::english().cend(); ++it) {
            for (const QChar c : it.value()) {
                // For example, a full-width colon (U+FF1A) fails by the last range, while an en
                // dash (U+2013) lies below all of them and passes.
                const char16_t u = c.unicode();
                const bool cjk = (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) ||
                                 (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
                QVERIFY2(!cjk, qPrintable(it.key() + QStringLiteral(": ") + it.value()));
            }
        }
    }

    // Chinese sentences take full-width punctuation (，。：；？！（）) and no ASCII ellipsis: an
    // ASCII mark next to a Han character, with or without a space between, is a fault.
    void chineseUsesFullWidthPunctuation() {
        const QRegularExpression asciiNextToHan(
            QStringLiteral("[\\x{3400}-\\x{9FFF}] ?[,.:;?!()]|[,.:;?!()] ?[\\x{3400}-\\x{9FFF}]|\\.\\.\\."));
        QStringList faults;
        for (auto it = messages::chineseChina().cbegin(); it != messages::chineseChina().cend(); ++it) {
            if (it.value().contains(asciiNextToHan))
                faults << it.key() + QStringLiteral(": ") + it.value();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void texts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        for (const Message& m : m_messages) {
            // The row is named after its key, so a failure names the text that is wrong.
            QTest::newRow(qPrintable(m.key)) << m.key << m.english << m.chinese;
        }
    }

    void texts() {
        QFETCH(QString, key);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // One object is read under both languages: load() is static and must reach a catalogue
        // that already exists.
        const S catalogue;
        S::load(kEnglish);
        QCOMPARE(catalogue.property(key.toUtf8()).toString(), english);
        S::load(kChinese);
        QCOMPARE(catalogue.property(key.toUtf8()).toString(), chinese);
    }

    // A locale finds the table of its full name or of its language alone; without one, every key
    // keeps its English text.
    void lookup_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasTable");
        QTest::addColumn<bool>("chinese");

        QTest::newRow("zh_CN") << "zh"
                               << "CN"
                               << "zh_CN" << true << true;
        QTest::newRow("en") << "en"
                            << ""
                            << "en" << true << false;
        QTest::newRow("en_US finds en") << "en"
                                        << "US"
                                        << "en_US" << true << false;
        QTest::newRow("zh alone finds nothing") << "zh"
                                                << ""
                                                << "zh" << false << false;
        // Neither "zh_TW" nor its language "zh" has a table; the lookup does not go on to another
        // country of the same language.
        QTest::newRow("zh_TW finds nothing") << "zh"
                                             << "TW"
                                             << "zh_TW" << false << false;
        QTest::newRow("fr") << "fr"
                            << ""
                            << "fr" << false << false;
    }

    void lookup() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, name);
        QFETCH(bool, hasTable);
        QFETCH(bool, chinese);

        const AppLocale locale{language, country};
        QCOMPARE(locale.name(), name);
        QCOMPARE(initializeMessages(name), hasTable);

        const S catalogue;
        // Start from the other language, so that a load that changes nothing cannot pass.
        S::load(chinese ? kEnglish : kChinese);
        S::load(locale);
        // The name is the one asked for, even without a table: the "fr" row expects "fr" here and
        // English texts below.
        QCOMPARE(S::currentLocaleName(), name);

        QStringList expected;
        for (const Message& m : m_messages) {
            expected.append(chinese ? m.chinese : m.english);
        }
        QCOMPARE(textsOf(catalogue, m_messages), expected);
    }

    void delegate_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("supported");

        QTest::newRow("en") << "en"
                            << "" << true;
        QTest::newRow("en_GB") << "en"
                               << "GB" << true;
        QTest::newRow("zh_CN") << "zh"
                               << "CN" << true;
        // Supported although lookup() finds no table for it: the language alone decides here,
        // which is also why fr_CN is refused.
        QTest::newRow("zh_TW") << "zh"
                               << "TW" << true;
        QTest::newRow("fr") << "fr"
                            << "" << false;
        QTest::newRow("fr_CN") << "fr"
                               << "CN" << false;
    }

    void delegate() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(bool, supported);

        const AppLocalizationDelegate delegate;
        QCOMPARE(delegate.isSupported({language, country}), supported);
        QVERIFY(!delegate.shouldReload(AppLocalizationDelegate()));
    }

    // Every live catalogue notifies once per change of the locale name, and only then.
    void notifiesEveryCatalogueOnChange() {
        S::load(kChinese);
        const S first;
        const S second;
        // Destroyed before the language changes, so the load below would run into it if S still
        // kept a pointer to it.
        auto gone = std::make_unique<S>();
        gone.reset();
        QSignalSpy firstSpy(&first, &S::textsChanged);
        QSignalSpy secondSpy(&second, &S::textsChanged);

        // The change goes through the delegate, which must have the same effect as calling
        // S::load().
        AppLocalizationDelegate().load(kEnglish);
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);
        QCOMPARE(second.begin(), QStringLiteral("Begin"));

        // The locale is already "en", so this second load must stay silent.
        S::load(kEnglish);
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);
    }

    // A QML expression on a text is evaluated again when the language changes: QML tracks the
    // property's notify signal.
    void qmlExpressionFollowsLanguage() {
        S::load(kChinese);
        S catalogue;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("S"), &catalogue);
        QQmlExpression expression(engine.rootContext(), nullptr, QStringLiteral("S.pollRateTest"));
        expression.setNotifyOnValueChanged(true);
        QSignalSpy reevaluate(&expression, &QQmlExpression::valueChanged);
        QCOMPARE(expression.evaluate().toString(), QStringLiteral("回报率测试"));

        S::load(kEnglish);
        QCOMPARE(reevaluate.count(), 1);
        QCOMPARE(expression.evaluate().toString(), QStringLiteral("Report-rate test"));
    }

private:
    QList<Message> m_messages;
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
