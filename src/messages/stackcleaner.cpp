/*
 * Turns frame texts into declaration lines. CleanStack passes each frame to CleanMangledFunction,
 * which splits it at "%" and has ParseParams read both the result codes and the parameter codes.
 * Marks inside the routine name then decide how the parameters are worded and whether the line
 * says Event, Sub or Function. No state is kept between frames, and a frame that yields no text is
 * left out.
 */
#include "messages/stackcleaner.h"
#include <utility>
#include <vector>

namespace StackCleaner {

namespace {

// The numeric value of a code's digit character; anything else counts as 0.
int digitValue(QChar c) { return c.isDigit() ? c.digitValue() : 0; }

// Frames of the start-up that are never worth a line.
bool isStartupFrame(const QString& frame)
{
    static const QStringList startup = {QStringLiteral("_NewAppInstance"), QStringLiteral("_Main"),
                                        QStringLiteral("% main")};
    return startup.contains(frame);
}

} // namespace

// Reads the codes one character at a time. A type with a size or name needs more characters, so
// the state remembers what was begun: "i8f4" gives "int64" and "single", and "o<Window1>" gives
// "Window1". Unknown characters at the start of a code are skipped, and a type cut off by the end
// of the text adds nothing.
QStringList ParseParams(const QString& codes)
{
    enum class State { Start, Integer, Unsigned, Object, Float, Array };
    QStringList result;
    QString nameBuffer;
    // Array and by-reference markers stand before their type, so the index that type will get is
    // stored and applied after the loop.
    std::vector<std::pair<int, int>> arrays;  // position, dimensions
    std::vector<int> byRef;
    State state = State::Start;

    for (const QChar c : codes) {
        switch (state) {
        case State::Start:
            if (c == u'i') state = State::Integer;
            else if (c == u'u') state = State::Unsigned;
            else if (c == u'o') state = State::Object;
            else if (c == u'f') state = State::Float;
            else if (c == u'A') state = State::Array;
            else if (c == u'b') result << QStringLiteral("boolean");
            else if (c == u's') result << QStringLiteral("string");
            else if (c == u'c') result << QStringLiteral("color");
            else if (c == u'&') byRef.push_back(int(result.size()));
            break;
        case State::Integer:
            // The digit counts bytes: "i4" gives "int32".
            result << QStringLiteral("int") + QString::number(digitValue(c) * 8);
            state = State::Start;
            break;
        case State::Unsigned:
            result << QStringLiteral("uint") + QString::number(digitValue(c) * 8);
            state = State::Start;
            break;
        case State::Float:
            if (c == u'4') result << QStringLiteral("single");
            else if (c == u'8') result << QStringLiteral("double");
            state = State::Start;
            break;
        case State::Array:
            arrays.emplace_back(int(result.size()), digitValue(c));
            state = State::Start;
            break;
        case State::Object:
            if (c == u'<') break;
            if (c == u'>') {
                result << nameBuffer;
                nameBuffer.clear();
                state = State::Start;
            } else {
                nameBuffer += c;
            }
            break;
        }
    }

    // A marker after the last type points past the end: it has nothing to
    // change.
    for (const auto& [pos, dims] : arrays) {
        if (pos >= result.size()) continue;
        // One comma fewer than dimensions: "A2i8" gives "int64(,)" and "A1i8" gives "int64()".
        result[pos] += u'(' + QString(std::max(dims - 1, 0), u',') + u')';
    }
    for (int pos : byRef) {
        if (pos >= result.size()) continue;
        result[pos].prepend(QStringLiteral("byref "));
    }
    return result;
}

// "QS1.CalcTolmMeasure%i8%i8f4" becomes "Function QS1.CalcTolmMeasure( int64, single ) as int64".
// An empty result part makes it a Sub, and an empty parameter part gives "()". A text with fewer
// than two "%" is dropped.
QString CleanMangledFunction(const QString& frame)
{
    if (isStartupFrame(frame)) return {};
    const QStringList parts = frame.split(u'%');
    if (parts.size() < 3) return {};

    QString name = parts.at(0);
    QString resultType;
    if (!parts.at(1).isEmpty()) {
        const QStringList r = ParseParams(parts.at(1));
        // Codes that name no type leave the routine without a result.
        if (!r.isEmpty()) resultType = r.last();
    }
    QStringList params = ParseParams(parts.at(2));

    // With "$" the first parameter stays and is marked "extends". Otherwise a first parameter
    // equal to the name's text before its first dot is left out: "Window1.Open%%o<Window1>i8"
    // gives "Sub Window1.Open( int64 )".
    if (name.contains(u'$')) {
        if (!params.isEmpty()) params[0].prepend(QStringLiteral("extends "));
        name.remove(u'$');
    } else if (!params.isEmpty() && name.section(u'.', 0, 0) == params.first()) {
        params.removeFirst();
    }
    // Runs after the first parameter may have been removed, so the last one is taken from what
    // remains.
    if (name.contains(u'=')) {
        if (!params.isEmpty()) params.last().prepend(QStringLiteral("assigns "));
        name.remove(u'=');
    }
    if (name.contains(u'*')) {
        if (!params.isEmpty()) params.last().prepend(QStringLiteral("paramarray "));
        name.remove(u'*');
    }
    QString kind;
    // "#" replaces Sub or Function with Event, but a result type is still appended below.
    if (name.contains(u'#')) {
        kind = QStringLiteral("Event");
        name.remove(u'#');
    } else {
        kind = resultType.isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
    }

    QString line = kind + u' ' + name;
    line += params.isEmpty() ? QStringLiteral("()") : QStringLiteral("( ") + params.join(QStringLiteral(", ")) + QStringLiteral(" )");
    if (!resultType.isEmpty()) line += QStringLiteral(" as ") + resultType;
    return line;
}

QStringList CleanStack(const std::vector<QString>& frames)
{
    QStringList out;
    for (const QString& f : frames) {
        QString line = CleanMangledFunction(f);
        if (!line.isEmpty()) out << line;
    }
    return out;
}

QStringList CleanStack(const RuntimeException& failure) { return CleanStack(failure.stack()); }

} // namespace StackCleaner
