// Folder and file lookup in any letter case (a ";ROMpaths=" entry turned into a real folder, a ROM
// archive, a snapshot): any path reads without harm and finds exactly what a model of a small
// folder tree says. The tree is made once per process; the fuzzer's text is a path inside it.
#include "FuzzSupport.h"

#include "platform/core/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace qvx;

namespace {

// No file system takes a path this long (with its final NUL), so the lookup names nothing.
constexpr qsizetype kMaxPathBytes = 4096;

enum class Kind { Folder, File, Other };

struct Node {
    QString path;                                       // real path of the folder, as made
    std::map<QString, std::pair<Kind, Node*>> children; // real name -> what it is, links followed
    std::set<QString> links;                            // the children that are links
};

// The tree on disk and its model, made from one table so the two cannot drift apart. Case twins
// ("Roms"/"ROMS", three spellings of one archive, a folder spelt as a file), a name beyond ASCII,
// links to folders (one a loop back to the top, so paths can be of any depth), to a file, to a
// FIFO, dangling and to themselves; FIFOs where files are looked for.
class Tree {
  public:
    Tree()
    {
        const QString top = m_dir.path();
        for (const char* folder : {"Roms", "ROMS", "Roms/sub", "Roms/sub/Deep", "Roms/Game1.zip", "Snaps",
                                   "Snaps/\u00C9mile", "a", "a/b", "Plain.TXT"})
            QDir(top).mkpath(QString::fromUtf8(folder));
        for (const char* file : {"Roms/Game1.ZIP", "Roms/game1.zip", "Roms/sub/Deep/x.zip", "ROMS/Other.zip",
                                 "Snaps/\u00C9mile/\u00E9mile.jpg", "plain.txt"}) {
            QFile f(top + QLatin1Char('/') + QString::fromUtf8(file));
            if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1)
                fuzz::Fail("tree file made", f.fileName());
        }
        for (const char* fifo : {"fifo", "Roms/pipe.zip"})
            if (mkfifo(QFile::encodeName(top + QLatin1Char('/') + QLatin1String(fifo)).constData(), 0600) !=
                0)
                fuzz::Fail("tree FIFO made", QLatin1String(fifo));
        const std::pair<const char*, const char*> links[] = {{"Roms/loop", ".."},
                                                             {"a/b/up", "../.."},
                                                             {"dirlink", "Snaps"},
                                                             {"filelink", "Roms/Game1.ZIP"},
                                                             {"fifolink", "fifo"},
                                                             {"dangling", "missing"},
                                                             {"Roms/Lost.zip", "none.zip"},
                                                             {"selflink", "selflink"},
                                                             {"ROMS/pipelink.zip", "../fifo"}};
        for (const auto& [link, target] : links)
            if (symlink(target,
                        QFile::encodeName(top + QLatin1Char('/') + QLatin1String(link)).constData()) != 0)
                fuzz::Fail("tree link made", QLatin1String(link));
        Model(top);
    }

    QString top() const { return m_dir.path(); }
    const Node* root() const { return m_nodes.front().get(); }

  private:
    // Reads the tree back with the kernel's answers (stat follows links), independent of the
    // lookup under test: one node per real folder, links to folders pointing at the same node.
    void Model(const QString& top)
    {
        std::map<QString, Node*> byCanonical;
        std::vector<Node*> pending;
        const auto nodeFor = [&](const QString& canonical) {
            auto it = byCanonical.find(canonical);
            if (it != byCanonical.end())
                return it->second;
            m_nodes.push_back(std::make_unique<Node>());
            Node* node = m_nodes.back().get();
            node->path = canonical;
            byCanonical[canonical] = node;
            pending.push_back(node);
            return node;
        };
        nodeFor(QFileInfo(top).canonicalFilePath());
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            const QStringList names =
                QDir(node->path)
                    .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                const QString full = node->path + QLatin1Char('/') + name;
                struct stat st {};
                if (lstat(QFile::encodeName(full).constData(), &st) == 0 && S_ISLNK(st.st_mode))
                    node->links.insert(name);
                if (stat(QFile::encodeName(full).constData(), &st) != 0)
                    node->children[name] = {Kind::Other, nullptr};
                else if (S_ISDIR(st.st_mode))
                    node->children[name] = {Kind::Folder, nodeFor(QFileInfo(full).canonicalFilePath())};
                else if (S_ISREG(st.st_mode))
                    node->children[name] = {Kind::File, nullptr};
                else
                    node->children[name] = {Kind::Other, nullptr};
            }
        }
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/qvx-fuzz-lookup-XXXXXX")};
    std::vector<std::unique_ptr<Node>> m_nodes;
};

// What the model finds: a folder node, or a file (its folder node and real name).
struct Found {
    const Node* folder = nullptr;
    QString file;
    bool asWritten = true; // every part exists as written, so the path itself is the answer
    int links = 0;         // links the path passes through
    // More links than the kernel follows in one path (40, ELOOP): such a path names nothing the
    // kernel can open, so the lookup may answer nothing or a path that cannot be opened.
    bool beyondKernel() const { return links > 40; }
};

// A name in a listing: the exact name wins, else the smallest real name (as bytes) of the same
// lower-case form. Only entries of the wanted kind count.
const std::pair<const QString, std::pair<Kind, Node*>>* Pick(const Node* node, const QString& part,
                                                             Kind wanted)
{
    const std::pair<const QString, std::pair<Kind, Node*>>* best = nullptr;
    const QString folded = part.toLower();
    for (const auto& child : node->children) {
        if (child.second.first != wanted || child.first.toLower() != folded)
            continue;
        if (child.first == part)
            return &child;
        if (!best || QFile::encodeName(child.first) < QFile::encodeName(best->first))
            best = &child;
    }
    return best;
}

// Walks parts[0..count) as folders from the top: a part exists as written while every part
// before it did; after the first part found in other letter case, each is found in its parent's
// listing, which holds neither "." nor empty names.
bool WalkFolders(const Tree& tree, const QStringList& parts, qsizetype count, Found& found)
{
    const Node* node = tree.root();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".")) {
            if (!found.asWritten)
                return false;
            continue;
        }
        if (part.contains(QChar(0)))
            return false;
        const auto exact = node->children.find(part);
        const std::pair<const QString, std::pair<Kind, Node*>>* next = nullptr;
        if (found.asWritten && exact != node->children.end() && exact->second.first == Kind::Folder) {
            next = &*exact;
        } else {
            next = Pick(node, part, Kind::Folder);
            if (!next)
                return false;
            found.asWritten = false;
        }
        found.links += node->links.count(next->first) ? 1 : 0;
        node = next->second.second;
    }
    found.folder = node;
    return true;
}

bool ModelFolder(const Tree& tree, const QString& path, Found& found)
{
    if (QFile::encodeName(path).size() >= kMaxPathBytes)
        return false;
    const QStringList parts = path.mid(tree.top().size() + 1).split(QLatin1Char('/'));
    return WalkFolders(tree, parts, parts.size(), found);
}

bool ModelFile(const Tree& tree, const QString& path, Found& found)
{
    if (QFile::encodeName(path).size() >= kMaxPathBytes)
        return false;
    const QStringList parts = path.mid(tree.top().size() + 1).split(QLatin1Char('/'));
    const QString& name = parts.last();
    if (name.isEmpty() || name.contains(QChar(0)) || !WalkFolders(tree, parts, parts.size() - 1, found))
        return false;
    const auto exact = found.folder->children.find(name);
    if (found.asWritten && exact != found.folder->children.end() && exact->second.first == Kind::File) {
        found.file = name;
    } else {
        const auto* picked = Pick(found.folder, name, Kind::File);
        if (!picked)
            return false;
        found.asWritten = false;
        found.file = picked->first;
    }
    found.links += found.folder->links.count(found.file) ? 1 : 0;
    return true;
}

QString Collapsed(QString path)
{
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

// The answer names what the model found, spelt as the question was (letter case and doubled
// separators aside), in the same letter case when every part existed as written.
void CheckAnswer(const char* what, const QString& path, const QString& answer, bool expected,
                 const Found& found)
{
    const QString detail =
        QStringLiteral("%1: '%2' -> '%3', model %4")
            .arg(QLatin1String(what), path, answer,
                 expected ? (found.file.isEmpty() ? found.folder->path
                                                  : found.folder->path + QLatin1Char('/') + found.file)
                          : QStringLiteral("nothing"));
    if (found.beyondKernel())
        return;
    FUZZ_CHECK(answer.isEmpty() != expected, detail);
    if (!expected)
        return;
    const QString target =
        found.file.isEmpty() ? found.folder->path : found.folder->path + QLatin1Char('/') + found.file;
    const QFileInfo info(answer);
    FUZZ_CHECK(found.file.isEmpty() ? info.isDir() : info.isFile(), detail);
    FUZZ_CHECK(QFileInfo(target).canonicalFilePath() == info.canonicalFilePath(), detail);
    if (found.asWritten)
        FUZZ_CHECK(Collapsed(answer) == Collapsed(path), detail);
    else
        FUZZ_CHECK(Collapsed(answer).toLower() == Collapsed(path).toLower(), detail);
}

const Tree& TheTree()
{
    static const Tree tree;
    return tree;
}

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt warns about every path with a NUL byte in it; the warnings would only slow the runs.
    qInstallMessageHandler(DropMessages);
    TheTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Tree& tree = TheTree();
    // A path below the tree: ".." parts are left out so that no lookup leaves it.
    QStringList parts = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('/'));
    parts.removeAll(QStringLiteral(".."));
    const QString path = tree.top() + QLatin1Char('/') + parts.join(QLatin1Char('/'));

    Found folder;
    const bool folderExpected = ModelFolder(tree, path, folder);
    CheckAnswer("folder", path, FindFolderNoCase(path), folderExpected, folder);

    Found file;
    const bool fileExpected = ModelFile(tree, path, file);
    CheckAnswer("file", path, FindFileNoCase(path), fileExpected, file);

    // Through a scan's cache, after doubled separators are collapsed, as a ROM scan asks.
    QString collapsed = path;
    FolderListingCache cache;
    const bool exists = FileExists(collapsed, &cache);
    // Pairs are replaced in one pass, so three separators leave two.
    FUZZ_CHECK(collapsed == QString(path).replace(QStringLiteral("//"), QStringLiteral("/")), collapsed);
    Found cached;
    const bool cachedExpected = ModelFile(tree, collapsed, cached);
    FUZZ_CHECK(exists == cachedExpected || cached.beyondKernel(), collapsed);
    CheckAnswer("cached file", collapsed, FindFileNoCase(collapsed, &cache), cachedExpected, cached);
    return 0;
}
