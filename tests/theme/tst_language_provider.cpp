#include "providers/language_provider.h"

#include <QSignalSpy>
#include <QTest>

class TestLanguageProvider : public QObject {
    Q_OBJECT

private slots:
    void switchesBetweenChineseAndEnglish() {
        LanguageProvider language;
        QSignalSpy changed(&language, &LanguageProvider::isZhChanged);
        QVERIFY(language.isZh());
        QCOMPARE(language.locale().name(), QStringLiteral("zh_CN"));

        language.setIsZh(true);
        QCOMPARE(changed.count(), 0);
        language.setIsZh(false);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!language.isZh());
        QCOMPARE(language.locale(), (AppLocale{QStringLiteral("en"), {}}));
    }
};

QTEST_GUILESS_MAIN(TestLanguageProvider)
#include "tst_language_provider.moc"
