#pragma once
// The DesignInfoFile kept beside a design: its notes, the thread and add-on
// chosen for it and four texts per colour, one INI section "data". Its name is
// the design's file name lower-cased plus ".ini" in the design's own folder
// (Rose.DST has rose.dst.ini); an existing file is found without regard to
// case and is the one read and replaced.
#include <string>

namespace rt {
class NoCaseResolver;
}

namespace hoopview {

// `names`, when given, finds the file for a whole page of designs with one
// reading of their folder.
std::string DesignInfoFileOf(const std::string& designPath, rt::NoCaseResolver* names = nullptr);

// The stored value of `key` for the design at `designPath` (its full path,
// without ".ini"), trimmed and whole; "" when the file, the section or the
// key is absent, or the file cannot be read.
std::string ReadDesignInfo(const std::string& key, const std::string& designPath,
                           rt::NoCaseResolver* names = nullptr);
// Stores one key, creating the file when needed; the file is replaced
// atomically. Raises the runtime error of a failure (5 "A line break is not
// allowed in a description." for a value holding one: the line breaks of
// notes are stored as "<br>").
void WriteDesignInfo(const std::string& key, const std::string& value, const std::string& designPath);

// The stored notes; "" when the file or the key is absent or unreadable.
std::string ReadDesignNotes(const std::string& designPath, rt::NoCaseResolver* names = nullptr);

// Why the design's information file is not read, for showing where its
// notes would be ("The information file is larger than 1 MB, not read.");
// "" when there is nothing to say.
std::string DesignInfoProblem(const std::string& designPath);
// The notes as shown: the stored notes with `lineBreak` for each line break,
// or the problem above in brackets.
std::string ShownDesignNotes(const std::string& designPath, const std::string& lineBreak);

// Notes as stored: every line break (CR LF, CR or LF) becomes "<br>".
std::string NotesToStored(const std::string& text);
// Stored notes with every "<br>" replaced by `lineBreak`.
std::string StoredNotesToText(const std::string& stored, const std::string& lineBreak);

}  // namespace hoopview
