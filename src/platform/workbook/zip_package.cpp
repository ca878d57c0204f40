/*
 * Holds a zip archive as an ordered list of named parts, each with its full uncompressed bytes,
 * using libzip over memory buffers for both reading and writing. read replaces the list with a
 * file's entries. find, findMutable, put and remove look up, change, add or drop parts by exact
 * name. write packs the list, in its current order, into an archive built in memory and hands the
 * bytes to base::ReplaceFile. Lookups are linear and return the first part with the name.
 */
#include "platform/workbook/zip_package.h"

#include "platform/base/atomic_file.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace lirma::workbook {

namespace {

std::string zipErrorText(int code)
{
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}

} // namespace

bool ZipPackage::read(const std::string& path, std::string* error)
{
    // The list is cleared first, so a failed read leaves it empty or holding only the parts read
    // before the failure.
    parts_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    // The buffer source reads these bytes in place and does not own them, so bytes must stay alive
    // until zip_close below.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        if (error)
            *error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
    if (!za) {
        if (error)
            *error = path + ": not a zip file (" + zip_error_strerror(&zerr) + ")";
        // When zip_open_from_source fails, the caller still owns the source and must free it here;
        // once the open succeeds, the archive owns it.
        zip_source_free(src);
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    bool ok = true;
    zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue; // folder entry
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf) {
            ok = false;
            break;
        }
        std::string data;
        data.resize(size_t(st.size));
        // An empty entry is not read at all; a short or failed read marks the file as damaged and
        // ends the loop.
        zip_int64_t got = st.size ? zip_fread(zf, data.data(), st.size) : 0;
        zip_fclose(zf);
        if (got < 0 || zip_uint64_t(got) != st.size) {
            ok = false;
            break;
        }
        parts_.push_back({std::move(name), std::move(data)});
    }
    zip_close(za);
    if (!ok && error)
        *error = path + ": damaged zip file";
    return ok;
}

bool ZipPackage::write(const std::string& path, std::string* error) const
{
    // Built in memory, then written through the one way files are replaced: a full disk leaves
    // the destination as it was.
    zip_error_t zerr;
    zip_error_init(&zerr);
    // Opening an empty buffer source with ZIP_TRUNCATE makes zip_close write the whole archive
    // into that buffer.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_t* za = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr) : nullptr;
    if (!za) {
        if (error)
            *error = "cannot create " + path + ": " + zip_error_strerror(&zerr);
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    zip_source_keep(buffer); // still needed once the archive is closed
    // This guard releases the reference taken by zip_source_keep on every return, including the
    // error paths after zip_discard.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
    for (const Part& part : parts_) {
        // Each part's data is referenced, not copied, so parts_ must stay unchanged until
        // zip_close; in this const method it cannot change. Names are flagged as UTF-8.
        zip_source_t* src = zip_source_buffer(za, part.data.data(), part.data.size(), 0);
        if (!src || zip_file_add(za, part.name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            if (error)
                *error = std::string("cannot add ") + part.name + ": " + zip_strerror(za);
            zip_discard(za);
            return false;
        }
    }
    if (zip_close(za) != 0) {
        if (error)
            *error = "cannot write " + path + ": " + zip_strerror(za);
        zip_discard(za);
        return false;
    }
    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // After zip_close the buffer holds the finished archive. Its size must be known so it can be
    // read back in one call, and a short read counts as failure.
    bool ok = zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0;
    if (ok) {
        bytes.resize(size_t(st.size));
        ok = zip_source_read(buffer, bytes.data(), st.size) == zip_int64_t(st.size);
        zip_source_close(buffer);
    }
    if (!ok) {
        if (error)
            *error = "cannot write " + path + ": " + zip_error_strerror(zip_source_error(buffer));
        return false;
    }
    const base::ReplaceResult r = base::ReplaceFile(path, bytes);
    if (!r) {
        if (error)
            *error = "cannot write " + path + ": " + r.reason;
        return false;
    }
    return true;
}

const std::string* ZipPackage::find(const std::string& name) const
{
    for (const Part& p : parts_)
        if (p.name == name)
            return &p.data;
    return nullptr;
}

std::string* ZipPackage::findMutable(const std::string& name)
{
    for (Part& p : parts_)
        if (p.name == name)
            return &p.data;
    return nullptr;
}

void ZipPackage::put(const std::string& name, std::string data)
{
    // An existing part keeps its position and only its data is replaced; a new name is appended,
    // so write keeps the entry order.
    if (std::string* existing = findMutable(name)) {
        *existing = std::move(data);
        return;
    }
    parts_.push_back({name, std::move(data)});
}

void ZipPackage::remove(const std::string& name)
{
    // Removes every part with this name, not only the first.
    std::erase_if(parts_, [&](const Part& p) { return p.name == name; });
}

} // namespace lirma::workbook
