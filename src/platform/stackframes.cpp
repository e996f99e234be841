/*
 * Turns return addresses into one line of text per routine, in the form name%result%parameters
 * with short type codes. frameTexts finds the symbol that covers an address in a table read once
 * from the module's own ELF file, demangles it and passes it to frameTextFromSignature. There
 * parseSignature cuts the text into result, name and parameters, isStartupOrRuntime rejects
 * plumbing, and typeCodeOf writes the types. An empty text at that stage means the frame is left
 * out. RuntimeException::stack is the entry for a failure's own frames.
 */
#include "platform/stackframes.h"
#include "platform/failures.h"
#include <QRegularExpression>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <link.h>

namespace qs {

namespace {

// Splits s at every top-level occurrence of sep (outside <>, (), [] and {}).
QStringList splitTopLevel(const QString& s, const QString& sep)
{
    // Splitting "a::b<c::d>::e" at "::" gives "a", "b<c::d>" and "e", because the inner separator
    // lies at depth 1. The last piece is added even when empty, so the list has at least one
    // entry.
    QStringList out;
    int depth = 0, start = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'<' || c == u'(' || c == u'[' || c == u'{') ++depth;
        else if (c == u'>' || c == u')' || c == u']' || c == u'}') --depth;
        else if (depth == 0 && s.mid(i, sep.size()) == sep) {
            out << s.mid(start, i - start);
            // The loop's own ++i steps over the separator's last character, hence the 1 taken off.
            i += int(sep.size()) - 1;
            start = i + 1;
        }
    }
    out << s.mid(start);
    return out;
}

// The first template argument of "Name<Arg, ...>", or an empty text.
QString firstTemplateArg(const QString& t, const QString& prefix)
{
    // For "QList<int>" and the prefix "QList" the inner text starts at 6 and is 10 - 5 - 2 = 3
    // characters long: "int".
    if (!t.startsWith(prefix + u'<') || !t.endsWith(u'>')) return {};
    const QString inner = t.mid(prefix.size() + 1, t.size() - prefix.size() - 2);
    return splitTopLevel(inner, QStringLiteral(",")).value(0).trimmed();
}

// Removes const from either end, since the demangler writes "char const" where source code often
// has "const char". Only the outermost const goes; one inside template arguments stays.
QString stripConst(QString t, bool* wasConst = nullptr)
{
    t = t.trimmed();
    bool c = false;
    if (t.startsWith(QLatin1String("const "))) { t = t.mid(6).trimmed(); c = true; }
    if (t.endsWith(QLatin1String(" const"))) { t.chop(6); t = t.trimmed(); c = true; }
    if (wasConst) *wasConst = c;
    return t;
}

// Where the demangled signature's parts are.
struct Signature {
    QString result;   // empty unless the demangler gave one (templates)
    QString name;     // qualified, with "::"
    QStringList params;
    bool ok = false;
};

// Cuts a demangled signature into its parts. Every early return before the parts are known leaves
// ok false, which makes frameTextFromSignature drop the frame. The order matters: suffixes and the
// bracketed markers go first, because their brackets would upset the search for the parameter
// list.
Signature parseSignature(QString s)
{
    Signature sig;
    // The demangler appends " [clone .cold]" or the like to split-off parts; without it they read
    // as the routine they came from.
    const int clone = int(s.indexOf(QLatin1String(" [clone")));
    if (clone >= 0) s.truncate(clone);
    s.remove(QStringLiteral("[abi:cxx11]"));
    // The parentheses of this marker would otherwise be taken for the start of the parameter list.
    s.replace(QStringLiteral("(anonymous namespace)"), QStringLiteral("anonymous"));
    // A lambda or local class stands for the routine that holds it.
    // One at namespace or class scope has no routine: nothing to name.
    for (const char* local : {"::{lambda", "::{unnamed type"}) {
        // "qs::f(int)::{lambda(int)#1}::operator()(int) const" becomes "qs::f(int)". The first
        // occurrence is used, so a lambda within a lambda also leads to the outermost routine.
        const int at = int(s.indexOf(QLatin1String(local)));
        if (at < 0) continue;
        s.truncate(at);
        // What remains must end like a routine, with its parameter list or the const of a const
        // method; a bare "qs" does not.
        if (!s.trimmed().endsWith(u')') && !s.trimmed().endsWith(QLatin1String(" const"))) return sig;
    }
    s = s.trimmed();
    if (s.isEmpty() || s.startsWith(u'{')) return sig;

    // The parameter list opens at the first top-level '(' after the name;
    // an operator's own symbol may hold brackets of its own.
    int open = -1, opAt = -1;
    // The lookahead keeps an ordinary name such as operatorCount from counting as an operator.
    static const QRegularExpression opRe(QStringLiteral("(^|[: ])operator(?![A-Za-z0-9_])"));
    const auto m = opRe.match(s);
    if (m.hasMatch()) {
        // The match may include the ':' or blank before the word, which is stepped over so that
        // opAt points at the 'o'.
        opAt = int(m.capturedStart()) + (m.captured(1).isEmpty() ? 0 : 1);
        const int after = opAt + 8;
        // For "operator()(int)" the first pair of brackets is the operator's symbol, so the list
        // opens two characters later. For other operators the search starts after the word, where
        // a '<' or '>' in the symbol is not counted as template nesting.
        if (s.mid(after).startsWith(QLatin1String("()"))) open = after + 2;
        else open = int(s.indexOf(u'(', after));
        if (open >= 0 && s.at(open) != u'(') open = -1;
    } else {
        int depth = 0;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c == u'<') ++depth;
            else if (c == u'>') --depth;
            else if (c == u'(' && depth == 0) { open = i; break; }
        }
    }
    if (open < 0) {
        // A symbol without a parameter list (a plain C function name).
        sig.name = s;
        // A blank here means a demangled text such as "vtable for X", which is no routine.
        sig.ok = !s.contains(u' ');
        return sig;
    }
    // Nested brackets are counted so that a function pointer among the parameters does not end the
    // list early. Whatever follows the closing bracket, such as a method's const, is ignored.
    int depth = 0, close = -1;
    for (int i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'(' || c == u'<' || c == u'[') ++depth;
        else if (c == u')' || c == u'>' || c == u']') {
            if (--depth == 0 && c == u')') { close = i; break; }
        }
    }
    if (close < 0) return sig;

    QString head = s.left(open).trimmed();
    // A template function's demangled form starts with its result type.
    const int searchEnd = opAt >= 0 ? opAt : int(head.size());
    // The last blank outside brackets divides result from name: "unsigned long qs::f<int>" gives
    // "unsigned long" and "qs::f<int>". Taking the first blank would split the type itself.
    depth = 0;
    int space = -1;
    for (int i = 0; i < searchEnd && i < head.size(); ++i) {
        const QChar c = head.at(i);
        if (c == u'<' || c == u'(') ++depth;
        else if (c == u'>' || c == u')') --depth;
        else if (c == u' ' && depth == 0) space = i;
    }
    if (space >= 0) {
        sig.result = head.left(space).trimmed();
        head = head.mid(space + 1).trimmed();
    }
    sig.name = head;
    const QString inner = s.mid(open + 1, close - open - 1).trimmed();
    if (!inner.isEmpty() && inner != QLatin1String("void")) {
        for (const QString& p : splitTopLevel(inner, QStringLiteral(",")))
            sig.params << p.trimmed();
    }
    sig.ok = true;
    return sig;
}

// Frames that are plumbing, not the program's own routines.
bool isStartupOrRuntime(const QStringList& parts)
{
    // The tests look at the first and last parts of the qualified name, and true means the frame
    // is dropped.
    if (parts.isEmpty()) return true;
    const QString& first = parts.first();
    static const QStringList runtimeNamespaces = {
        QStringLiteral("std"), QStringLiteral("__gnu_cxx"), QStringLiteral("__cxxabiv1"),
        QStringLiteral("QtPrivate"), QStringLiteral("QtMetaContainerPrivate"), QStringLiteral("QtConcurrent")};
    if (runtimeNamespaces.contains(first)) return true;
    // Qt's own classes and templates instantiated in our code.
    static const QRegularExpression qtName(QStringLiteral("^Q(?!S[0-9])[A-Za-z_]"));
    // "QString" matches and is dropped, while a name that begins with QS and a digit is kept as
    // the program's own.
    if (qtName.match(first).hasMatch()) return true;
    if (first.startsWith(u'_')) return true;  // compiler and libc internals
    const QString& last = parts.last();
    if (parts.size() == 1 && (last == QLatin1String("main") || last == QLatin1String("captureStack")))
        return true;
    // These are the functions that Qt's meta-object compiler generates for classes with Q_OBJECT.
    if (last == QLatin1String("qt_static_metacall") || last == QLatin1String("qt_metacall")
        || last == QLatin1String("metaObject") || last == QLatin1String("qt_metacast"))
        return true;
    if (parts.size() == 2 && first == QLatin1String("qs")) {
        static const QStringList plumbing = {QStringLiteral("guarded"), QStringLiteral("reportFailure"),
                                             QStringLiteral("frameTexts")};
        QString base = last;
        // Template arguments are cut off first, so that each instantiation of guarded matches the
        // plain name.
        const int lt = int(base.indexOf(u'<'));
        if (lt >= 0) base.truncate(lt);
        if (plumbing.contains(base)) return true;
    }
    // The event dispatch's catch-all.
    if (last == QLatin1String("notify") && parts.size() >= 2
        && parts.at(parts.size() - 2) == QLatin1String("GuardedApplication"))
        return true;
    // Constructors of the failure kinds capture the stack.
    if (parts.size() >= 2 && last == parts.at(parts.size() - 2) && last.endsWith(QLatin1String("Exception")))
        return true;
    return false;
}

QString dotted(QString s) { return s.replace(QStringLiteral("::"), QStringLiteral(".")); }

} // namespace

// Gives the short code of a C++ type. "QString const&" gives "s", "QString&" gives "&s", and
// "QList<int>" gives "A1i4". The "&" marks a reference or pointer through which the routine could
// change the caller's value. Class types end in the "o<...>" form, which carries no such mark.
QString typeCodeOf(const QString& cppType)
{
    QString t = cppType.trimmed();
    bool out = false;
    // This has to be tested before the single '&', which would match the same ending.
    if (t.endsWith(QLatin1String("&&"))) {
        t.chop(2);
        t = stripConst(t);
    } else if (t.endsWith(u'&') || t.endsWith(u'*')) {
        const bool pointer = t.endsWith(u'*');
        t.chop(1);
        bool isConst = false;
        t = stripConst(t, &isConst);
        // A char pointer counts as a text, so "char const*" gives "s" and not the code of a single
        // character.
        if (pointer && t == QLatin1String("char")) return isConst ? QStringLiteral("s") : QStringLiteral("&s");
        out = !isConst;
    } else {
        t = stripConst(t);
    }

    static const struct { const char* cpp; const char* code; } basics[] = {
        {"QString", "s"}, {"bool", "b"}, {"QColor", "c"},
        {"long long", "i8"}, {"long", "i8"}, {"int", "i4"}, {"short", "i2"},
        {"signed char", "i1"}, {"char", "i1"},
        {"unsigned long long", "u8"}, {"unsigned long", "u8"}, {"unsigned int", "u4"},
        {"unsigned short", "u2"}, {"unsigned char", "u1"},
        {"float", "f4"}, {"double", "f8"},
    };
    QString code;
    // The comparison is exact, so the table's spellings must be those the demangler prints, such
    // as "unsigned long".
    for (const auto& b : basics) {
        if (t == QLatin1String(b.cpp)) { code = QLatin1String(b.code); break; }
    }
    if (code.isEmpty()) {
        // Taking only the first argument drops the allocator that the demangler prints for
        // std::vector. The call to typeCodeOf recurses, so a "QList<QList<int>>" becomes "A1A1i4".
        for (const char* arr : {"QSArray", "QList", "QVector", "std::vector"}) {
            const QString elem = firstTemplateArg(t, QLatin1String(arr));
            if (!elem.isEmpty()) { code = QStringLiteral("A1") + typeCodeOf(elem); break; }
        }
    }
    if (code.isEmpty()) {
        // The class name; brackets of template arguments would end the
        // object code early, so they are written as square brackets.
        QString name = dotted(t);
        name.replace(u'<', u'[').replace(u'>', u']').replace(u'%', u' ');
        return QStringLiteral("o<") + name + u'>';
    }
    return out ? QStringLiteral("&") + code : code;
}

// "qs::Foo::bar(int, QString const&)" becomes "qs.Foo.bar%%i4s". The middle field is empty there
// because only template functions carry a result type in their mangled name; void is left empty as
// well.
QString frameTextFromSignature(const QString& demangled)
{
    const Signature sig = parseSignature(demangled);
    if (!sig.ok || sig.name.isEmpty()) return {};
    const QStringList parts = splitTopLevel(sig.name, QStringLiteral("::"));
    if (isStartupOrRuntime(parts)) return {};
    QString name = parts.join(u'.');
    // The percent sign separates the fields, so one inside the name, as in operator%, is replaced
    // by a blank.
    name.replace(u'%', u' ');
    QString result;
    if (!sig.result.isEmpty() && sig.result != QLatin1String("void")) result = typeCodeOf(sig.result);
    QString params;
    for (const QString& p : sig.params) params += typeCodeOf(p);
    return name + u'%' + result + u'%' + params;
}

namespace {

// The function symbols of the program's own executable, from its full symbol
// table: the dynamic table alone misses the local parts the compiler splits
// off (".cold" blocks, ".isra" and ".constprop" clones), which is exactly
// where a failure is raised.
struct OwnSymbol {
    // The range covers start up to but not including end, in addresses of the running process.
    quintptr start;
    quintptr end;
    QByteArray name;
};

struct ModuleSearch {
    quintptr address = 0;
    quintptr bias = 0;
    QByteArray path;
    bool found = false;
};

// Callback of dl_iterate_phdr: finds the loaded module with a segment that contains the wanted
// address. Returning 1 ends the walk, and 0 goes on to the next module.
int findModule(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        const quintptr lo = info->dlpi_addr + ph.p_vaddr;
        if (search->address >= lo && search->address < lo + ph.p_memsz) {
            // The bias is what the loader added to the addresses in the file; it is 0 for an
            // executable that is not position-independent.
            search->bias = info->dlpi_addr;
            search->path = info->dlpi_name ? QByteArray(info->dlpi_name) : QByteArray();
            search->found = true;
            return 1;
        }
    }
    return 0;
}

std::vector<OwnSymbol> loadOwnSymbols()
{
    std::vector<OwnSymbol> out;
    ModuleSearch search;
    // The address of a function in this very file identifies the module whose symbols are wanted.
    search.address = reinterpret_cast<quintptr>(&findModule);
    dl_iterate_phdr(findModule, &search);
    if (!search.found) return out;
    // The loader reports the main executable with an empty name, so its file is opened through
    // /proc.
    QFile file(search.path.isEmpty() ? QStringLiteral("/proc/self/exe") : QString::fromLocal8Bit(search.path));
    if (!file.open(QIODevice::ReadOnly)) return out;
    const qint64 size = file.size();
    if (size < qint64(sizeof(ElfW(Ehdr)))) return out;
    const uchar* base = file.map(0, size);
    if (!base) return out;
    // Written as a subtraction because off + len could wrap around for a damaged header and pass
    // the test.
    auto inFile = [size](quint64 off, quint64 len) { return off <= quint64(size) && len <= quint64(size) - off; };

    const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(base);
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_shentsize != sizeof(ElfW(Shdr))
        || !inFile(eh->e_shoff, quint64(eh->e_shnum) * sizeof(ElfW(Shdr)))) {
        file.unmap(const_cast<uchar*>(base));
        return out;
    }
    const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(base + eh->e_shoff);
    // The full table comes first and the dynamic one serves only when the first yields nothing, as
    // in a stripped executable.
    for (int want : {SHT_SYMTAB, SHT_DYNSYM}) {
        for (int i = 0; i < eh->e_shnum; ++i) {
            const ElfW(Shdr)& sh = sections[i];
            if (int(sh.sh_type) != want || sh.sh_entsize != sizeof(ElfW(Sym)) || sh.sh_link >= eh->e_shnum) continue;
            const ElfW(Shdr)& strings = sections[sh.sh_link];
            if (!inFile(sh.sh_offset, sh.sh_size) || !inFile(strings.sh_offset, strings.sh_size)) continue;
            const auto* syms = reinterpret_cast<const ElfW(Sym)*>(base + sh.sh_offset);
            const char* strtab = reinterpret_cast<const char*>(base + strings.sh_offset);
            const size_t count = sh.sh_size / sizeof(ElfW(Sym));
            for (size_t k = 0; k < count; ++k) {
                const ElfW(Sym)& sym = syms[k];
                // Imported functions have the value 0 and belong to other modules; a symbol of
                // size 0 would cover no address.
                if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 || sym.st_size == 0) continue;
                if (sym.st_name >= strings.sh_size) continue;
                const char* name = strtab + sym.st_name;
                // The length is bounded by the string table, so a name without its closing zero
                // cannot lead past it.
                const size_t len = strnlen(name, strings.sh_size - sym.st_name);
                const quintptr start = search.bias + sym.st_value;
                // QByteArray copies the name here, which is needed because the mapping is released
                // before the table is returned.
                out.push_back({start, start + sym.st_size, QByteArray(name, qsizetype(len))});
            }
        }
        if (!out.empty()) break;
    }
    file.unmap(const_cast<uchar*>(base));
    // ownSymbolAt searches by halves and relies on this order.
    std::sort(out.begin(), out.end(), [](const OwnSymbol& a, const OwnSymbol& b) { return a.start < b.start; });
    return out;
}

// Looks up the function that covers pc, or null for an address outside the table, such as one in a
// shared library. The table is loaded at the first call and not changed afterwards, so the
// returned pointer stays valid.
const OwnSymbol* ownSymbolAt(quintptr pc)
{
    static const std::vector<OwnSymbol> symbols = loadOwnSymbols();
    // upper_bound finds the first symbol that starts after pc, and the one before it is the
    // candidate. With ranges 100-150 and 200-260, pc 210 gives the second; pc 170 leads to the
    // first but lies past its end and gives null.
    auto it = std::upper_bound(symbols.begin(), symbols.end(), pc,
                               [](quintptr v, const OwnSymbol& s) { return v < s.start; });
    if (it == symbols.begin()) return nullptr;
    --it;
    return pc < it->end ? &*it : nullptr;
}

} // namespace

std::vector<QString> frameTexts(const std::vector<void*>& frames)
{
    std::vector<QString> out;
    for (void* f : frames) {
        // The return address may already lie in the next function when the
        // call was the last instruction: look up the byte before it.
        const OwnSymbol* sym = ownSymbolAt(reinterpret_cast<quintptr>(f) - 1);
        if (!sym) continue;
        int status = 0;
        char* d = abi::__cxa_demangle(sym->name.constData(), nullptr, nullptr, &status);
        // A plain C name does not demangle, so the symbol is used as it stands.
        const QString sigText = (status == 0 && d) ? QString::fromUtf8(d) : QString::fromUtf8(sym->name);
        std::free(d);
        const QString text = frameTextFromSignature(sigText);
        if (text.isEmpty()) continue;
        // A split-off part and its routine, or a lambda and its holder, give the same text and
        // appear once. Direct recursion is folded into one line in the same way.
        if (!out.empty() && out.back() == text) continue;
        out.push_back(text);
    }
    return out;
}

} // namespace qs

// The texts are built anew at each call from the stored addresses; only the symbol table is kept
// between calls.
std::vector<QString> RuntimeException::stack() const { return qs::frameTexts(frames_); }
