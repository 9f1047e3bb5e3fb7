/*
 * Checks the file side of the platform layer against a real folder: file URLs, moving, removing,
 * listing, atomic writes, text encodings and the exact wording of errors. Most tests first make a
 * TempContainer, which supplies the home that docs() and the file manager then resolve to. Files
 * are set up and inspected through the container or plain POSIX calls, and the code under test is
 * called in between, so a mistake there cannot hide itself. Failures are read from an NSError
 * passed by pointer, down to the POSIX error beneath it.
 */
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Dispatch/Clock.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Foundation/NSURL.h"
#include "tests/support/TempContainer.h"

namespace {

using pw::test::TempContainer;

NSFileManager& fm() { return NSFileManager::defaultManager(); }

// Asks anew on each call, since the folder belongs to the container that is alive at the moment.
// Call it only after the test has made its TempContainer.
NSURL docs() { return fm().URLsForDirectory(NSDocumentDirectory, NSUserDomainMask).front(); }

// The description with the underlying error's address replaced by "0x…".
std::string withoutAddress(std::string s) {
  // The address differs from run to run, so it has to go before texts are compared.
  // "NSUnderlyingError=" is 18 characters long, which puts start on the "0x"; the address ends at
  // the next space. Text without an underlying error comes back unchanged.
  const std::size_t at = s.find("NSUnderlyingError=0x");
  if (at == std::string::npos) return s;
  const std::size_t start = at + 18;
  const std::size_t end = s.find(' ', start);
  return s.replace(start, end - start, "0x\u2026");
}

TEST(Container, CreatesItsFoldersAndPrintsTheDocumentsList) {
  TempContainer c;
  for (const char* f : {"Documents", "Library/Preferences", "Library/Application Support", "tmp"}) {
    struct stat st {};
    ASSERT_EQ(::stat((c.home() + "/" + f).c_str(), &st), 0) << f;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << f;
  }
  // The trailing slash marks a folder in a URL. The space in "Application Support" becomes %20 in
  // the URL below, whereas temporaryDirectory returns a plain path, with its slash.
  EXPECT_EQ(pw::describe(fm().URLsForDirectory(NSDocumentDirectory, NSUserDomainMask)),
            "[file://" + c.home() + "/Documents/]");
  EXPECT_EQ(fm().URLsForDirectory(NSApplicationSupportDirectory, NSUserDomainMask).front().absoluteString(),
            "file://" + c.home() + "/Library/Application%20Support/");
  EXPECT_EQ(pw::temporaryDirectory(), c.home() + "/tmp/");
}

TEST(URL, FileURLsAndTheirParts) {
  TempContainer c;
  struct Case {
    NSURL url;
    std::string absolute, path, last, ext;
  };
  const std::string d = c.documents();
  // The first row passes no folder flag, yet gets a slash because Documents exists as a folder;
  // path drops the slash again. Only the last extension counts, so ".tar.gz" gives "gz", and a
  // leading dot starts a hidden name rather than an extension. In the URL "#" and "?" must be
  // escaped, or they would begin a fragment or a query.
  const Case cases[] = {
      {NSURL::fileURLWithPath(d), "file://" + d + "/", d, "Documents", ""},
      {NSURL::fileURLWithPath(d + "/My Note.txt"), "file://" + d + "/My%20Note.txt", d + "/My Note.txt", "My Note.txt",
       "txt"},
      {NSURL::fileURLWithPath("/a/caf\u00e9#1?.tar.gz"), "file:///a/caf%C3%A9%231%3F.tar.gz", "/a/caf\u00e9#1?.tar.gz",
       "caf\u00e9#1?.tar.gz", "gz"},
      {NSURL::fileURLWithPath("/a/.hidden", false), "file:///a/.hidden", "/a/.hidden", ".hidden", ""},
      {NSURL::fileURLWithPath("/a/b", true), "file:///a/b/", "/a/b", "b", ""},
      {docs().URLByAppendingPathComponent("x y.txt"), "file://" + d + "/x%20y.txt", d + "/x y.txt", "x y.txt", "txt"},
      {docs().URLByAppendingPathComponent(NSString(u"\u00c5.txt")).URLByDeletingPathExtension(),
       "file://" + d + "/%C3%85", d + "/\u00c5", "\u00c5", ""},
      {NSURL::fileURLWithPath("/a/b.txt").URLByDeletingLastPathComponent(), "file:///a/", "/a", "a", ""},
      {NSURL::fileURLWithPath("/a/dir/", true).URLByDeletingLastPathComponent(), "file:///a/", "/a", "a", ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.url.absoluteString(), k.absolute);
    EXPECT_EQ(k.url.description(), k.absolute);
    EXPECT_EQ(k.url.path(), k.path) << k.absolute;
    EXPECT_EQ(k.url.lastPathComponent(), k.last) << k.absolute;
    EXPECT_EQ(k.url.pathExtension(), k.ext) << k.absolute;
    EXPECT_TRUE(k.url.isFileURL());
  }
  // Appending adds no slash unless told that the part is a folder. The slash takes part in
  // equality, so the two URLs for "tmp" differ although they name the same path.
  EXPECT_EQ(docs().URLByAppendingPathComponent("tmp"), NSURL::fileURLWithPath(d + "/tmp", false));
  EXPECT_NE(docs().URLByAppendingPathComponent("tmp"), docs().URLByAppendingPathComponent("tmp", true));
}

TEST(URL, FromStrings) {
  struct Case {
    const char* text;
    bool valid;
    const char* scheme;
  };
  // A text without a scheme is still a valid, relative URL, with an empty scheme. Refused are the
  // empty text, a bare space, a percent sign without two hex digits, and a scheme that starts with
  // a digit.
  const Case cases[] = {
      {"https://example.com/a?b=1#c", true, "https"},
      {"file:///a/b%20c", true, "file"},
      {"mailto:a@b.c", true, "mailto"},
      {"relative/path", true, ""},
      {"", false, ""},
      {"http://a b", false, ""},
      {"http://a/%zz", false, ""},
      {"1http://a", false, ""},
  };
  for (const Case& k : cases) {
    auto u = NSURL::URLWithString(k.text);
    ASSERT_EQ(u.has_value(), k.valid) << k.text;
    if (u) {
      EXPECT_EQ(u->absoluteString(), k.text);
      EXPECT_EQ(u->scheme(), k.scheme);
    }
  }
  // absoluteString keeps the escapes as given, while path decodes them.
  EXPECT_EQ(NSURL::URLWithString("file:///a/b%20c")->path(), "/a/b c");
}

// Every move below must fail and leave both sides exactly as they were.
TEST(Move, NeverOverwritesAndChangesNothingOnFailure) {
  struct Case {
    const char* name;
    const char* source;  // relative to Documents; "" = missing
    bool sourceIsFolder;
    const char* target;
    bool targetIsFolder;  // created before the move when not ""
    // This flag alone decides whether the target is made beforehand; targetIsFolder then chooses
    // between a folder and a file.
    bool targetExists;
    NSInteger code;
    int posix;
  };
  // The numbers are the Cocoa code and the POSIX code beneath it. An existing target gives 516
  // over 17 whatever its kind, even an empty folder, which a plain rename would replace with
  // another folder. A missing source and a missing target folder share 4 over 2. Moving a folder
  // into itself falls back to the general 512 over 22.
  const Case cases[] = {
      {"file onto file", "a.txt", false, "b.txt", false, true, 516, 17},
      {"file onto folder", "a.txt", false, "dir", true, true, 516, 17},
      {"folder onto file", "sub", true, "b.txt", false, true, 516, 17},
      {"folder onto empty folder", "sub", true, "dir", true, true, 516, 17},
      {"missing source", "", false, "b.txt", false, false, 4, 2},
      {"missing target folder", "a.txt", false, "nowhere/b.txt", false, false, 4, 2},
      {"folder into itself", "sub", true, "sub/b.txt", false, false, 512, 22},
  };
  for (const Case& k : cases) {
    // A new container for each row, so that what one case creates cannot become the existing
    // target of the next.
    TempContainer c;
    // The row without a source still needs a name to ask for; gone.txt is never created.
    const std::string src = *k.source ? k.source : "gone.txt";
    if (*k.source) {
      // The file inside is written to the fixed path Documents/sub/in, so a row with a folder as
      // source has to call it "sub". The comma keeps both calls under the one if.
      if (k.sourceIsFolder)
        ::mkdir((c.documents() + "/" + src).c_str(), 0777), c.write("Documents/sub/in", "S");
      else
        c.write("Documents/" + src, "source");
    }
    if (k.targetExists) {
      if (k.targetIsFolder)
        ::mkdir((c.documents() + "/" + k.target).c_str(), 0777);
      else
        c.write(std::string("Documents/") + k.target, "target");
    }
    NSError err;
    EXPECT_FALSE(
        fm().moveItemAtURL(docs().URLByAppendingPathComponent(src), docs().URLByAppendingPathComponent(k.target), &err))
        << k.name;
    EXPECT_EQ(err.domain(), NSCocoaErrorDomain) << k.name;
    EXPECT_EQ(err.code(), k.code) << k.name;
    // An ASSERT, because the next lines dereference the underlying error.
    ASSERT_NE(err.underlyingError(), nullptr) << k.name;
    EXPECT_EQ(err.underlyingError()->domain(), NSPOSIXErrorDomain);
    EXPECT_EQ(err.underlyingError()->code(), k.posix) << k.name;
    if (*k.source && !k.sourceIsFolder) {
      EXPECT_EQ(c.read("Documents/" + src), "source") << k.name;
    }
    if (k.sourceIsFolder) {
      EXPECT_EQ(c.read("Documents/sub/in"), "S") << k.name;
    }
    if (k.targetExists && !k.targetIsFolder) {
      EXPECT_EQ(c.read(std::string("Documents/") + k.target), "target") << k.name;
    }
    // Guards against the behaviour of the mv command, which puts the source inside a target that
    // is a folder.
    if (k.targetIsFolder) {
      EXPECT_FALSE(c.exists(std::string("Documents/") + k.target + "/" + src)) << k.name;
    }
  }
}

TEST(Move, RenamesFilesAndFolders) {
  TempContainer c;
  c.write("Documents/Note.txt", "n");
  ::mkdir((c.documents() + "/F").c_str(), 0777);
  // The success path for both kinds, with the error argument left out. The old name has to be gone
  // as well as the new one present, which tells a move from a copy.
  EXPECT_TRUE(fm().moveItemAtURL(docs().URLByAppendingPathComponent("Note.txt"),
                                 docs().URLByAppendingPathComponent("Idea.txt")));
  EXPECT_TRUE(fm().moveItemAtURL(docs().URLByAppendingPathComponent("F"), docs().URLByAppendingPathComponent("G")));
  EXPECT_FALSE(c.exists("Documents/Note.txt"));
  EXPECT_EQ(c.read("Documents/Idea.txt"), "n");
  EXPECT_TRUE(c.exists("Documents/G"));
}

TEST(Errors, PrintedAsThePlatformPrintsThem) {
  TempContainer c;
  const std::string d = c.documents();
  c.write("Documents/app.state", "1");
  c.write("Documents/b.txt", "2");
  // Each error is filled by one call below and read only afterwards. The return values are ignored
  // here, as other tests check them.
  NSError move, missing, removal, read, folder;
  fm().moveItemAtURL(docs().URLByAppendingPathComponent("app.state"), docs().URLByAppendingPathComponent("b.txt"),
                     &move);
  fm().moveItemAtURL(docs().URLByAppendingPathComponent("source.txt"), docs().URLByAppendingPathComponent("x.txt"),
                     &missing);
  fm().removeItemAtURL(docs().URLByAppendingPathComponent("copyed.txt"), &removal);
  NSData::dataWithContentsOfURL(docs().URLByAppendingPathComponent("test.txt"), &read);
  // The folder "no" does not exist, so the write fails. The message expected below still calls
  // cases.txt, the last part of the path, the folder.
  NSData::fromString("x").writeToURL(docs().URLByAppendingPathComponent("no/cases.txt"), true, &folder);

  struct Case {
    // A reference, so the rows look at the errors above, which must outlive the table.
    const NSError& error;
    NSInteger code;
    std::string text, description;
  };
  const std::string q = "\u201C", e = "\u201D";
  // Names stand in curly quotes, and the apostrophe is U+2019, not the ASCII one. Each description
  // is the tail of the full text: the move error is spelled out from UserInfo on, the missing
  // source only by its last part. The order of the keys matters, because the text is compared as a
  // whole.
  const Case cases[] = {
      {move, 516,
       q + "app.state" + e + " couldn\u2019t be moved to " + q + "Documents" + e +
           " because an item with the same name already exists.",
       "UserInfo={NSSourceFilePathErrorKey=" + d +
           "/app.state, NSUserStringVariant=(\n    Move\n), "
           "NSDestinationFilePath=" +
           d + "/b.txt, NSFilePath=" + d + "/app.state, NSURL=file://" + d +
           "/app.state, NSUnderlyingError=0x\u2026 {Error Domain=NSPOSIXErrorDomain Code=17 \"File exists\"}}"},
      {missing, 4,
       q + "source.txt" + e + " couldn\u2019t be moved to " + q + "Documents" + e +
           " because either the former doesn\u2019t exist, or the folder containing the latter "
           "doesn\u2019t exist.",
       "Code=2 \"No such file or directory\"}}"},
      {removal, 4, q + "copyed.txt" + e + " couldn\u2019t be removed.",
       "UserInfo={NSFilePath=" + d +
           "/copyed.txt, NSUserStringVariant=(\n    Remove\n), NSUnderlyingError=0x\u2026 "
           "{Error Domain=NSPOSIXErrorDomain Code=2 \"No such file or directory\"}}"},
      {read, 260, "The file " + q + "test.txt" + e + " couldn\u2019t be opened because there is no such file.",
       "UserInfo={NSFilePath=" + d + "/test.txt, NSURL=file://" + d +
           "/test.txt, NSUnderlyingError=0x\u2026 "
           "{Error Domain=NSPOSIXErrorDomain Code=2 \"No such file or directory\"}}"},
      {folder, 4, "The folder " + q + "cases.txt" + e + " doesn\u2019t exist.",
       "UserInfo={NSFilePath=" + d +
           "/no/cases.txt, NSUserStringVariant=Folder, NSUnderlyingError=0x\u2026 "
           "{Error Domain=NSPOSIXErrorDomain Code=2 \"No such file or directory\"}}"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.error.code(), k.code) << k.text;
    EXPECT_EQ(k.error.localizedDescription(), k.text);
    const std::string full = withoutAddress(k.error.description());
    // The head is built from the code and the message, so description() and localizedDescription()
    // must agree on the wording.
    const std::string head = "Error Domain=NSCocoaErrorDomain Code=" + std::to_string(k.code) + " \"" + k.text + "\"";
    EXPECT_EQ(full.substr(0, head.size()), head);
    EXPECT_NE(full.find(k.description), std::string::npos) << full;
    EXPECT_EQ(full.substr(full.size() - k.description.size()), k.description);
  }
}

TEST(Errors, PlainErrorsAndFallbackTexts) {
  // Without user info the two texts differ: description() shows "(null)", while
  // localizedDescription() builds a general sentence from domain and code. A POSIX error uses the
  // system's own text in that sentence.
  EXPECT_EQ(NSError(NSCocoaErrorDomain, 4).description(), "Error Domain=NSCocoaErrorDomain Code=4 \"(null)\"");
  EXPECT_EQ(NSError(NSCocoaErrorDomain, 4).localizedDescription(),
            "The operation couldn\u2019t be completed. (NSCocoaErrorDomain error 4.)");
  EXPECT_EQ(NSError::posix(2).localizedDescription(),
            "The operation couldn\u2019t be completed. No such file or directory");
  // The message is derived from the NSInvalidValue entry, with no description given, and the entry
  // is printed after it.
  EXPECT_EQ(
      NSError(NSCocoaErrorDomain, 2048, {{"NSInvalidValue", std::string("(")}}).description(),
      "Error Domain=NSCocoaErrorDomain Code=2048 \"The value \u201C(\u201D is invalid.\" UserInfo={NSInvalidValue=(}");
  // A description supplied by the caller wins over any built text. Two errors with the same
  // domain, code and user info are equal though they are separate objects; another code is enough
  // to make them differ.
  NSError custom("MyDomain", 7, {{NSLocalizedDescriptionKey, std::string("Broken.")}});
  EXPECT_EQ(custom.localizedDescription(), "Broken.");
  EXPECT_EQ(custom.description(), "Error Domain=MyDomain Code=7 \"Broken.\" UserInfo={NSLocalizedDescription=Broken.}");
  EXPECT_EQ(custom, NSError("MyDomain", 7, {{NSLocalizedDescriptionKey, std::string("Broken.")}}));
  EXPECT_NE(custom, NSError("MyDomain", 8, {{NSLocalizedDescriptionKey, std::string("Broken.")}}));
}

TEST(Listing, FileSystemOrderHiddenSkippedWithSizesAndDates) {
  TempContainer c;
  // Names whose readdir order on common file systems differs from sorted order.
  const char* names[] = {"zeta.txt", "Alpha.txt", "m", "b.txt", "10.txt", "2.txt", "Folder"};
  // Each file holds as many bytes as its name has characters (zeta.txt has 8), so the size check
  // further down needs no table of its own.
  for (const char* n : names) {
    if (std::string(n) == "Folder")
      ::mkdir((c.documents() + "/Folder").c_str(), 0777);
    else
      c.write(std::string("Documents/") + n, std::string(std::strlen(n), 'x'));
  }
  c.write("Documents/.DS_Store", "hidden");

  // The expected order is read from the file system itself, since readdir order varies between
  // file systems. A sorted list from the file manager would therefore fail. The dot test drops
  // ".", ".." and .DS_Store alike.
  std::vector<std::string> expected;
  DIR* dir = ::opendir(c.documents().c_str());
  while (dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.') expected.push_back(e->d_name);
  ::closedir(dir);

  const std::vector<NSURLResourceKey> keys{NSURLNameKey, NSURLTotalFileSizeKey, NSURLCreationDateKey};
  auto urls = fm().contentsOfDirectoryAtURL(docs(), keys, NSDirectoryEnumerationSkipsHiddenFiles);
  ASSERT_TRUE(urls);
  std::vector<std::string> got;
  for (const NSURL& u : *urls) got.push_back(u.lastPathComponent());
  EXPECT_EQ(got, expected);

  auto all = fm().contentsOfDirectoryAtURL(docs(), keys, NSDirectoryEnumerationNone);
  // One more than before: .DS_Store is now listed, but "." and ".." are still left out.
  EXPECT_EQ(all->size(), expected.size() + 1);

  for (const NSURL& u : *urls) {
    auto v = fm().resourceValuesForURL(u, keys);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->name, u.lastPathComponent());
    if (u.lastPathComponent() == "Folder") {
      EXPECT_TRUE(u.hasDirectoryPath());
      // A folder has no total size at all, which is not the same as a size of 0.
      EXPECT_FALSE(v->totalFileSize);
    } else {
      EXPECT_EQ(v->totalFileSize, u.lastPathComponent().size());
    }
    // The birth time is real time; it is present only where the file system keeps it.
    if (v->creationDate) {
      EXPECT_GT(v->creationDate->timeIntervalSince1970(), 1.0e9);
    }
  }

  NSError err;
  // The URL is marked as a folder, and the message speaks of a folder. The same code 260 for a
  // file that could not be read is worded with "The file" in the table of errors above.
  EXPECT_FALSE(fm().contentsOfDirectoryAtURL(docs().URLByAppendingPathComponent("nope", true), keys,
                                             NSDirectoryEnumerationNone, &err));
  EXPECT_EQ(err.code(), 260);
  EXPECT_EQ(err.localizedDescription(), "The folder \u201Cnope\u201D doesn\u2019t exist.");
}

TEST(Remove, FoldersRecursivelyAndMissingItems) {
  TempContainer c;
  ::mkdir((c.documents() + "/F").c_str(), 0777);
  ::mkdir((c.documents() + "/F/G").c_str(), 0777);
  // A file two levels down and a hidden one make the removal go through the whole tree; rmdir
  // fails on a folder that still holds either.
  c.write("Documents/F/G/deep.txt", "d");
  c.write("Documents/F/.hidden", "h");
  EXPECT_TRUE(fm().removeItemAtURL(docs().URLByAppendingPathComponent("F")));
  EXPECT_FALSE(c.exists("Documents/F"));
  NSError err;
  // The second removal finds nothing. It must report that, and it must not reach up to the parent,
  // which is checked last.
  EXPECT_FALSE(fm().removeItemAtURL(docs().URLByAppendingPathComponent("F"), &err));
  EXPECT_EQ(err.code(), NSFileNoSuchFileError);
  EXPECT_TRUE(c.exists("Documents"));
}

TEST(Write, AtomicReplacesWholeFileAndLeavesNoTemporary) {
  TempContainer c;
  const NSURL url = docs().URLByAppendingPathComponent("Note.txt");
  // The old content is longer than the new, so bytes left over from it would show in the
  // comparison.
  c.write("Documents/Note.txt", "an older and much longer content");
  ASSERT_TRUE(NSData::fromString("new").writeToURL(url, true));
  EXPECT_EQ(c.read("Documents/Note.txt"), "new");
  // Hidden files are listed too, so a temporary with a leading dot would also be counted.
  auto all = fm().contentsOfDirectoryAtURL(docs(), {}, NSDirectoryEnumerationNone);
  ASSERT_EQ(all->size(), 1u);
  struct stat st {};
  ::stat(url.path().c_str(), &st);
  EXPECT_NE(st.st_mode & 0044, 0u) << "readable like any other file, not a private temporary";

  // The plain write goes into the file that already exists, and reading it back through NSData
  // covers the other direction.
  ASSERT_TRUE(NSData::fromString("plain").writeToURL(url, false));
  EXPECT_EQ(NSData::dataWithContentsOfURL(url)->view(), "plain");

  NSError err;
  // The target is Documents itself. The write has to fail and leave the folder in place.
  EXPECT_FALSE(NSData::fromString("x").writeToURL(docs(), true, &err)) << "a folder is not replaced by a file";
  EXPECT_TRUE(c.exists("Documents"));
  EXPECT_FALSE(NSData::dataWithContentsOfURL(docs(), &err));
  EXPECT_EQ(err.code(), NSFileReadUnknownError);
  // 21 is EISDIR on Linux: the read fails because the path is a folder, not because it is missing.
  EXPECT_EQ(err.underlyingError()->code(), 21);
}

// The temporary of an atomic write has a name of its own length, so a target
// whose name is as long as the file system allows is written too. Its name
// is seen as it is made (inotify).
TEST(Write, TheTemporaryNameDoesNotGrowWithTheTargetsName) {
  TempContainer c;
  // Non-blocking, so that the reading loop below ends when the queue is empty instead of waiting
  // for another event.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch starts after the container has made its folders and before the first write, so the
  // queue holds nothing but what the writes create.
  ASSERT_GE(::inotify_add_watch(watch, c.documents().c_str(), IN_CREATE), 0);
  // The last two names are 255 bytes long, the usual limit for one name on Linux. The third is 85
  // + 3 + 167, as its one Chinese character takes three bytes in UTF-8. A temporary named after
  // the target plus a suffix would be too long for both.
  for (const std::string& name :
       {std::string("a.txt"), std::string(255, 'n'), std::string(85, 'x') + "\u6587" + std::string(167, 'y')}) {
    SCOPED_TRACE(name.size());
    NSError err;
    ASSERT_TRUE(NSData::fromString("text").writeToURL(docs().URLByAppendingPathComponent(name), true, &err))
        << err.description();
    EXPECT_EQ(c.read("Documents/" + name), "text");
  }
  std::vector<std::string> created;
  // Events are read in place through a pointer cast, so the buffer needs the alignment of the
  // event struct.
  alignas(struct inotify_event) char buf[16384];
  // One read can return several events, and the queue may need several reads. The loop stops at 0
  // or at the error that an empty non-blocking queue gives.
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
    for (char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const struct inotify_event*>(p);
      if (e->len) created.emplace_back(e->name);
      // Records vary in length: the name follows the fixed part and is padded with zeros, and len
      // counts the padding. Stepping by the struct alone would land inside a name.
      p += sizeof(struct inotify_event) + e->len;
    }
  }
  ::close(watch);
  // Each write made one temporary (the rename creates no entry).
  ASSERT_EQ(created.size(), 3u);
  for (const std::string& name : created) {
    EXPECT_EQ(name.rfind(pw::kAtomicWriteTemporaryPrefix, 0), 0u) << name;
    // Six characters follow the fixed prefix, whether the target's name has 5 bytes or 255.
    EXPECT_EQ(name.size(), pw::kAtomicWriteTemporaryPrefix.size() + 6) << name;
    EXPECT_FALSE(c.exists("Documents/" + name)) << name;
  }
}

TEST(TextFiles, EncodingDetection) {
  TempContainer c;
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<NSString> text;
    NSStringEncoding encoding;
  };
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes; without it a literal would end at the first one. FF FE
  // opens both the UTF-16 and the UTF-32 little-endian mark, so the longer mark must be tried
  // first. U+1F600 appears as D8 3D DE 00 in UTF-16 and as 00 F6 01 00 in UTF-32. ED A0 80 would
  // decode to a lone surrogate, which UTF-8 forbids. An empty file is valid text, unlike the rows
  // with nullopt.
  const Case cases[] = {
      {"plain UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80", u"caf\u00e9 \U0001F600", NSUTF8StringEncoding},
      {"UTF-8 mark", "\xEF\xBB\xBFhi", u"hi", NSUTF8StringEncoding},
      {"UTF-16 LE mark", "\xFF\xFEh\0i\0"s, u"hi", NSUTF16StringEncoding},
      {"UTF-16 BE mark", "\xFE\xFF\0h\0i\xD8\x3D\xDE\x00"s, u"hi\U0001F600", NSUTF16StringEncoding},
      {"UTF-32 LE mark", "\xFF\xFE\0\0h\0\0\0\x00\xF6\x01\0"s, u"h\U0001F600", NSUTF32StringEncoding},
      {"UTF-32 BE mark", "\0\0\xFE\xFF\0\0\0h"s, u"h", NSUTF32StringEncoding},
      {"empty", "", u"", NSUTF8StringEncoding},
      {"invalid UTF-8", "ab\xC3(", std::nullopt, NSUTF8StringEncoding},
      {"Latin-1 bytes", "caf\xE9", std::nullopt, NSUTF8StringEncoding},
      {"encoded surrogate", "\xED\xA0\x80", std::nullopt, NSUTF8StringEncoding},
      {"odd UTF-16", "\xFF\xFEh"s, std::nullopt, NSUTF16StringEncoding},
  };
  for (const Case& k : cases) {
    c.write("Documents/t.txt", k.bytes);
    // Starts with an encoding that no row expects, so a call that never sets it is noticed.
    NSStringEncoding used = NSASCIIStringEncoding;
    NSError err;
    auto text = pw::stringWithContentsOfURL(docs().URLByAppendingPathComponent("t.txt"), &used, &err);
    EXPECT_EQ(text, k.text) << k.name;
    if (k.text) {
      EXPECT_EQ(used, k.encoding) << k.name;
    } else {
      EXPECT_EQ(err.code(), NSFileReadUnknownStringEncodingError) << k.name;
    }
  }
  NSError err;
  // The encoding pointer may be null, and a missing file gives its own code rather than the one
  // for an unknown encoding.
  EXPECT_FALSE(pw::stringWithContentsOfURL(docs().URLByAppendingPathComponent("none.txt"), nullptr, &err));
  EXPECT_EQ(err.code(), NSFileReadNoSuchFileError);
}

TEST(TextFiles, WriteAndReadBackInEachEncoding) {
  TempContainer c;
  // Holds a two-byte and a four-byte character in UTF-8; the second also needs a surrogate pair in
  // UTF-16.
  const NSString text = u"Zo\u00eb \U0001F600";
  const NSURL url = docs().URLByAppendingPathComponent("w.txt");
  for (NSStringEncoding e :
       {NSUTF8StringEncoding, NSUTF16StringEncoding, NSUTF16BigEndianStringEncoding, NSUTF16LittleEndianStringEncoding,
        NSUTF32StringEncoding, NSUTF32BigEndianStringEncoding, NSUTF32LittleEndianStringEncoding}) {
    ASSERT_TRUE(pw::writeStringToURL(text, url, true, e));
    // Here the reader is told the encoding, so the variants with a fixed byte order need not be
    // recognised by a mark.
    EXPECT_EQ(pw::stringWithContentsOfURL(url, e), text) << e;
  }
  c.write("Documents/w.txt", "\xFF");
  NSError err;
  // FF never occurs in UTF-8. With the encoding named by the caller the error says that it does
  // not fit and names it in the message; in the test above, where it had to be detected, the code
  // is a different one.
  EXPECT_FALSE(pw::stringWithContentsOfURL(url, NSUTF8StringEncoding, &err));
  EXPECT_EQ(err.code(), NSFileReadInapplicableStringEncodingError);
  EXPECT_EQ(err.localizedDescription(),
            "The file \u201Cw.txt\u201D couldn\u2019t be opened using text encoding Unicode (UTF-8).");
}

}  // namespace
