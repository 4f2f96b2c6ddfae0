/*
 * Defines the exact bytes an audit entry is hashed over, checks the chain the hashes form, and
 * prepares entries for display, filtering and CSV. auditCanonicalText() feeds auditHashOf(), and
 * AuditChainCheck::add() compares that result with the stored hash, then remembers number and hash
 * for the next entry. Entries therefore have to be added in ascending order without gaps.
 * Translated kind names serve display and CSV only; the hash is taken over the code, so the
 * interface language does not affect it.
 */
#include "archive/audittrail.h"

#include "records/csvexport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>

#include <pwd.h>
#include <unistd.h>

namespace kt {

namespace {
// The same context as in the kind table, so the check's reasons and the kind names are translated
// together.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::AuditTrail)
};

// Each kind's name for the operator, in the interface language; the entries keep the code.
struct KindName {
    // A pointer, so that the table can be set up without reading the string; it is read when a
    // function walks the table.
    const QString* code;
    const char* text;
};
// QT_TRANSLATE_NOOP only marks the text; auditKindText() translates at each call and so follows
// the current language. A kind without a row is shown as its code and is absent from auditKinds(),
// which keeps this order.
const KindName kKindNames[] = {
    {&audit::kArchiveSchema, QT_TRANSLATE_NOOP("kt::AuditTrail", "档案结构升级")},
    {&audit::kClockWrite, QT_TRANSLATE_NOOP("kt::AuditTrail", "写时钟")},
    {&audit::kIntervalWrite, QT_TRANSLATE_NOOP("kt::AuditTrail", "写记录间隔")},
    {&audit::kClearCount, QT_TRANSLATE_NOOP("kt::AuditTrail", "清条数")},
    {&audit::kClearPointer, QT_TRANSLATE_NOOP("kt::AuditTrail", "清指针")},
    {&audit::kRecordsStored, QT_TRANSLATE_NOOP("kt::AuditTrail", "存入档案")},
    {&audit::kLogin, QT_TRANSLATE_NOOP("kt::AuditTrail", "登录")},
    {&audit::kLoginRefused, QT_TRANSLATE_NOOP("kt::AuditTrail", "登录被拒绝")},
    {&audit::kReportMade, QT_TRANSLATE_NOOP("kt::AuditTrail", "生成报告")},
    {&audit::kReportSigned, QT_TRANSLATE_NOOP("kt::AuditTrail", "签署报告")},
    {&audit::kSignRefused, QT_TRANSLATE_NOOP("kt::AuditTrail", "签署被拒绝")},
    {&audit::kProfileSet, QT_TRANSLATE_NOOP("kt::AuditTrail", "通道设置")},
    {&audit::kRecorderRenamed, QT_TRANSLATE_NOOP("kt::AuditTrail", "记录仪改名")},
    {&audit::kWholeDownload, QT_TRANSLATE_NOOP("kt::AuditTrail", "重新下载全部记录")},
};

// Doubling the backslash keeps a real line break apart from a typed backslash and n, which would
// otherwise give the same bytes and the same hash. Going byte by byte is sound in UTF-8, as the
// bytes of a multi-byte character are all 0x80 or above.
void appendEscaped(QByteArray& out, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    if (!utf8.contains('\\') && !utf8.contains('\n') && !utf8.contains('\r')) {
        out += utf8;
        return;
    }
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Since the value is escaped, the LF added here is the only one in the line, and a value cannot
// run over into the next field.
void appendLine(QByteArray& out, const char* name, const QString& value) {
    out += name;
    out += '=';
    appendEscaped(out, value);
    out += '\n';
}
} // namespace

QString auditKindText(const QString& kind) {
    for (const KindName& k : kKindNames) {
        if (*k.code == kind)
            return QCoreApplication::translate("kt::AuditTrail", k.text);
    }
    return kind;
}

QStringList auditKinds() {
    QStringList kinds;
    for (const KindName& k : kKindNames)
        kinds << *k.code;
    return kinds;
}

// The backslash is replaced first; done later, it would also double the backslashes put in for
// line breaks.
QString auditOneLine(const QString& value) {
    QString out = value;
    return out.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// Stored hashes depend on these bytes: another field name, order, first line or escape would make
// existing entries fail the check. The entry's own hash is left out because it is computed from
// this text, while the previous one is included and ties the entry to its predecessor.
QByteArray auditCanonicalText(const AuditEntry& entry) {
    QByteArray out;
    out.reserve(256);
    out += "kt3650-audit-1\n";
    appendLine(out, "seq", QString::number(entry.seq));
    appendLine(out, "utc", QString::number(entry.utcMs));
    appendLine(out, "local", entry.localTime);
    appendLine(out, "user", entry.user);
    appendLine(out, "kind", entry.event.kind);
    appendLine(out, "recorder", entry.event.recorder);
    appendLine(out, "old", entry.event.oldValue);
    appendLine(out, "new", entry.event.newValue);
    appendLine(out, "reason", entry.event.reason);
    appendLine(out, "previous", entry.previous);
    return out;
}

QString auditHashOf(const AuditEntry& entry) {
    return QString::fromLatin1(
        QCryptographicHash::hash(auditCanonicalText(entry), QCryptographicHash::Sha256).toHex());
}

// Tests the number, then the link to the entry before, then the entry's own content. The first
// break is final: later calls return false and leave its number and reason in place.
bool AuditChainCheck::add(const AuditEntry& entry) {
    if (m_check.broken)
        return false;
    const auto breakAt = [this](std::int64_t seq, const QString& reason) {
        m_check.broken = seq;
        m_check.reason = reason;
        return false;
    };
    const QString seq = QString::number(entry.seq);
    const QString last = QString::number(m_lastSeq);
    // m_lastSeq is 0 or a number taken before, so entry.seq - m_lastSeq and the numbers between do not
    // overflow, whatever the stored number is.
    if (entry.seq <= m_lastSeq)
        return breakAt(entry.seq, Texts::tr("第%1条的序号不在第%2条之后").arg(seq, last));
    if (entry.seq - m_lastSeq > 1) {
        // With 4 as the last number, entry 6 reports 5 as missing and entry 9 reports 5 to 8.
        const QString missing =
            entry.seq - m_lastSeq == 2
                ? Texts::tr("第%1条").arg(QString::number(m_lastSeq + 1))
                : Texts::tr("第%1至%2条").arg(QString::number(m_lastSeq + 1), QString::number(entry.seq - 1));
        return breakAt(entry.seq, Texts::tr("第%1条之前的%2已不在档案中").arg(seq, missing));
    }
    // An entry changed together with its own hash passes the test below, but its successor still
    // holds the old hash and stops here.
    if (entry.previous != m_lastHash)
        return breakAt(entry.seq, Texts::tr("第%1条记下的前一条摘要与第%2条不符").arg(seq, last));
    if (auditHashOf(entry) != entry.hash)
        return breakAt(entry.seq, Texts::tr("第%1条的内容与它的摘要不符（条目已被改动）").arg(seq));
    // Reached only when every test has passed, so the count covers just the entries before a
    // break.
    m_lastSeq = entry.seq;
    m_lastHash = entry.hash;
    ++m_check.checked;
    return true;
}

// Needs the unfiltered trail from its first entry: a list beginning at 5 is reported as lacking 1
// to 4.
AuditCheck checkAuditChain(const std::vector<AuditEntry>& entries) {
    AuditChainCheck check;
    for (const AuditEntry& entry : entries) {
        if (!check.add(entry))
            break;
    }
    return check.result();
}

// An empty text or unset time in the filter lets everything through. Texts must match exactly, the
// kind by its code, and both time limits are inclusive.
bool auditMatches(const AuditFilter& filter, const AuditEntry& entry) {
    if (!filter.recorder.isEmpty() && entry.event.recorder != filter.recorder)
        return false;
    if (!filter.user.isEmpty() && entry.user != filter.user)
        return false;
    if (!filter.kind.isEmpty() && entry.event.kind != filter.kind)
        return false;
    if (filter.fromUtcMs && entry.utcMs < *filter.fromUtcMs)
        return false;
    return !filter.toUtcMs || entry.utcMs <= *filter.toUtcMs;
}

QByteArray auditCsv(const std::vector<AuditEntry>& entries) {
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
    // Chinese texts.
    QByteArray out("\xEF\xBB\xBF");
    const QStringList header{
        QStringLiteral("序号"),       QStringLiteral("时间(UTC)"), QStringLiteral("本地时间"),
        QStringLiteral("用户"),       QStringLiteral("事件"),      QStringLiteral("记录仪"),
        QStringLiteral("原值"),       QStringLiteral("新值"),      QStringLiteral("原因"),
        QStringLiteral("前一条摘要"), QStringLiteral("摘要")};
    const auto row = [&out](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            out += csvField(fields.at(i));
        }
        out += "\r\n";
    };
    row(header);
    for (const AuditEntry& e : entries) {
        const QString utc = QDateTime::fromMSecsSinceEpoch(e.utcMs, QTimeZone::utc())
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
        // The order has to follow the header's eleven columns.
        row({QString::number(e.seq), utc, e.localTime, e.user, auditKindText(e.event.kind), e.event.recorder,
             e.event.oldValue, e.event.newValue, e.event.reason, e.previous, e.hash});
    }
    return out;
}

// Uses the effective user, not the one who started the process. getpwuid() returns storage that a
// later call may overwrite, so the name is copied at once. An account without an entry gives a
// text such as "uid 1000".
QString systemUserName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("uid %1").arg(geteuid());
}

} // namespace kt
