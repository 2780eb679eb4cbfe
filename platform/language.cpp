#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 asks for the file dialog's kinds ("Folder", "%1 File", "Drive") under the file icon provider, while
// the installed catalogue still holds them under the file dialog.
class FileKindTranslator : public QTranslator {
public:
    FileKindTranslator(const QTranslator* base, QObject* parent) : QTranslator(parent), m_base(base) {}
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return m_base->translate("QFileDialog", source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator* m_base;
};

// Sets an environment variable for the life of the guard, then puts back what was there.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

void PrepareChineseLocale() {
    // Only Qt reads these now; the C library takes its locale from the unchanged environment later, so a
    // machine without the Chinese C locale installed keeps its own.
    const EnvironmentGuard all("LC_ALL", QByteArray());
    const EnvironmentGuard time("LC_TIME", QByteArrayLiteral("zh_CN.UTF-8"));
    (void)QLocale::system();
}

bool InstallChineseLanguage() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool all = true;
    for (const char* catalog : {"qtbase", "qtmultimedia"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(chinese, QLatin1String(catalog), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(translator);
            if (qstrcmp(catalog, "qtbase") == 0)
                QCoreApplication::installTranslator(
                    new FileKindTranslator(translator, QCoreApplication::instance()));
        } else {
            delete translator;
            all = false;
        }
    }
    return all;
}
