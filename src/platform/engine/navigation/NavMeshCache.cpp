/*
 * Saves a baked mesh as one file and loads it back. The file holds a header with versions, key and
 * tile grid, then each tile with its length in front, then a checksum over everything before it.
 * store and parse must handle the fields in the same order. Values are raw memory, so byte order
 * and reference size are recorded and compared, not converted. Any mismatch makes load return
 * nullptr, which tells the caller to bake again.
 */
#include "platform/engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavTileBaker.h"

namespace outpost {

namespace {

constexpr char kMagic[8] = {'O', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the file layout changes. It is part of both header and key, so older files are
// neither looked up nor accepted.
constexpr std::uint32_t kFormat = 1;
// A machine of the opposite byte order reads this as 0x04030201, and parse refuses the file.
constexpr std::uint32_t kByteOrder = 0x01020304;
// A level's mesh is a few megabytes; anything far bigger is not one of ours.
constexpr std::uint64_t kMaxFileBytes = 1ull << 30;

// A 64-bit streaming hash (MurmurHash3's mixing). It names cache files and catches damaged ones;
// it is not meant to stand up to someone forging a file.
class Hash64 {
 public:
  explicit Hash64(std::uint64_t seed) : h_(seed) {}
  // Bytes are gathered into words of 8 across calls, so the result depends on the stream and not
  // on how it was split: adding 3 bytes and then 5 equals adding 8 at once.
  void add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    total_ += size;
    while (size > 0) {
      const std::size_t take = std::min(size, sizeof pending_ - filled_);
      std::memcpy(pending_ + filled_, p, take);
      filled_ += take;
      p += take;
      size -= take;
      if (filled_ == sizeof pending_) {
        std::uint64_t word;
        std::memcpy(&word, pending_, sizeof word);
        mix(word);
        filled_ = 0;
      }
    }
  }
  template <class T>
  void value(const T& v) {
    add(&v, sizeof v);
  }
  // Works on a copy, so more data can be added afterwards. The tail is padded with zeros, and the
  // total length is mixed in to tell a single zero byte from no data.
  std::uint64_t finish() const {
    Hash64 h = *this;
    std::uint64_t tail = 0;
    std::memcpy(&tail, h.pending_, h.filled_);
    h.mix(tail ^ h.total_);
    std::uint64_t x = h.h_;
    // Multiplying carries changes only towards higher bits; the shifts bring them back down, so
    // every input bit can affect the low bits too.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
  }

 private:
  void mix(std::uint64_t k) {
    k *= 0x87c37b91114253d5ull;
    k = std::rotl(k, 31);
    k *= 0x4cf5ad432745937full;
    h_ ^= k;
    h_ = std::rotl(h_, 27) * 5 + 0x52dce729;
  }
  std::uint64_t h_;
  std::uint64_t total_ = 0;
  unsigned char pending_[8] = {};
  std::size_t filled_ = 0;
};

std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
  Hash64 h(0x6e61766d65736821ull);
  h.add(data, size);
  return h.finish();
}

// Appends values as they lie in memory. Pass plain numbers: a struct would bring its padding bytes
// into the file.
class Writer {
 public:
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  std::vector<std::uint8_t> out;
};

// Reads values off a byte buffer; once anything runs past the end, every later read fails too.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  bool value(T& v) {
    return bytes(&v, sizeof v);
  }
  bool bytes(void* to, std::size_t n) {
    // Comparing with the bytes left avoids the overflow that at_ + n could have; at_ never exceeds
    // size_.
    if (!ok_ || n > size_ - at_) return ok_ = false;
    std::memcpy(to, data_ + at_, n);
    at_ += n;
    return true;
  }
  std::size_t left() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Why `bytes` are not a mesh for `key` (empty when they are); fills grid and tiles.
std::string parse(const std::vector<std::uint8_t>& bytes, std::uint64_t key,
                  NavMesh::TileGrid& grid, std::vector<std::vector<std::uint8_t>>& tiles) {
  constexpr std::size_t kSumSize = sizeof(std::uint64_t);
  // Guarantees that the subtraction below cannot wrap and that a whole checksum can be read.
  if (bytes.size() < sizeof kMagic + kSumSize) return "too short";
  const std::size_t body = bytes.size() - kSumSize;
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, kSumSize);
  if (stored != checksum(bytes.data(), body)) return "checksum mismatch (damaged or cut short)";

  Reader r(bytes.data(), body);
  char magic[8];
  std::uint32_t format = 0, detour = 0, order = 0, refSize = 0, count = 0;
  std::uint64_t fileKey = 0;
  if (!r.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    return "not a navmesh cache file";
  }
  // These reads go untested one by one: a failed read leaves the initial value and makes all later
  // ones fail, up to the tested read of count.
  r.value(format);
  r.value(detour);
  r.value(order);
  r.value(refSize);
  r.value(fileKey);
  if (format != kFormat || detour != static_cast<std::uint32_t>(DT_NAVMESH_VERSION) ||
      order != kByteOrder || refSize != sizeof(dtPolyRef)) {
    return "written by another build";
  }
  // The key inside the file catches one that was renamed or copied to another level's name.
  if (fileKey != key) return "holds another level";
  r.value(grid.origin.x);
  r.value(grid.origin.y);
  r.value(grid.origin.z);
  r.value(grid.tileSize);
  r.value(grid.maxTiles);
  r.value(grid.maxPolysPerTile);
  if (!r.value(count)) return "header cut short";
  // The sign is tested first, because -1 cast to unsigned would become 4294967295 and let any
  // count through.
  if (grid.maxTiles < 0 || count > static_cast<std::uint32_t>(grid.maxTiles)) {
    return "more tiles than its grid";
  }
  tiles.resize(count);
  for (auto& tile : tiles) {
    std::uint32_t size = 0;
    // The length is compared with what is left before resizing, so a wrong value cannot trigger a
    // huge allocation.
    if (!r.value(size) || size > r.left()) return "tile cut short";
    tile.resize(size);
    if (!r.bytes(tile.data(), size)) return "tile cut short";
  }
  if (r.left() != 0) return "trailing bytes";
  return {};
}

// Padded to 16 digits, so names have a fixed length: 0xff becomes 00000000000000ff.
std::string hex(std::uint64_t key) {
  return fmt::format("{:016x}", key);
}

// write may take only part of the data: if 6 of 10 bytes go out, the next round sends 4 from
// offset 6. An interrupted call is repeated, and a result of 0 counts as failure so the loop
// cannot spin forever.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// A new setting that affects the mesh must be added here, or stale files would be loaded for it.
// Floats are hashed by their bits, so 0.0 and -0.0 differ, which costs only an extra bake.
std::uint64_t NavMeshCache::key(const NavGeometry& g, const NavBakeSettings& s) {
  Hash64 h(0x6f75747073747269ull);
  h.value(kFormat);
  h.value(kNavBakeVersion);
  h.value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  // Field by field: struct padding must not leak into the key. `threads` is left out on purpose.
  for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight,
                  s.tileSize, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
                  s.detailSampleDistance, s.detailMaxError}) {
    h.value(f);
  }
  // Each list is preceded by its length. Otherwise one vertex and three indices with the same 12
  // bytes would produce the same stream.
  h.value(static_cast<std::uint64_t>(g.vertices.size()));
  for (Vec3 v : g.vertices) {
    h.value(v.x);
    h.value(v.y);
    h.value(v.z);
  }
  h.value(static_cast<std::uint64_t>(g.indices.size()));
  if (!g.indices.empty()) h.add(g.indices.data(), g.indices.size() * sizeof(std::uint32_t));
  h.value(static_cast<std::uint64_t>(g.boxes.size()));
  // Boxes are hashed in order and as given, so reordering them yields a new key.
  for (const NavBox& b : g.boxes) {
    for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y,
                    b.halfExtents.z, b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w}) {
      h.value(f);
    }
  }
  return h.finish();
}

std::filesystem::path NavMeshCache::fileFor(const std::filesystem::path& dir, std::uint64_t key) {
  return dir / ("navmesh-" + hex(key) + ".bin");
}

std::shared_ptr<NavMesh> NavMeshCache::load(const std::filesystem::path& file, std::uint64_t key) {
  std::error_code ec;
  // A missing file is the normal first run and is not logged.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  auto reject = [&](const std::string& why) {
    log::warning(
        fmt::format("navmesh cache {} is unusable ({}); baking again", file.string(), why));
    return nullptr;
  };
  // On error file_size returns the largest possible value, so ec must be tested before size is
  // used.
  if (ec) return reject(ec.message());
  if (size > kMaxFileBytes) return reject("too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // Fails as well when the file has become shorter since its size was taken.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return reject("read failed");
  }
  NavMesh::TileGrid grid;
  std::vector<std::vector<std::uint8_t>> tiles;
  if (std::string why = parse(bytes, key, grid, tiles); !why.empty()) return reject(why);
  auto mesh = NavMesh::fromTiles(grid, std::move(tiles));
  // A matching checksum only shows that the bytes are as written; Detour may still refuse the
  // tiles.
  if (!mesh) return reject("its tiles do not load");
  return mesh;
}

// The whole file is built in memory first, since the checksum has to cover all of it.
bool NavMeshCache::store(const std::filesystem::path& file, std::uint64_t key,
                         const NavMesh& mesh) {
  const NavMesh::TileGrid& grid = mesh.grid();
  Writer w;
  w.bytes(kMagic, sizeof kMagic);
  w.value(kFormat);
  w.value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  w.value(kByteOrder);
  w.value(static_cast<std::uint32_t>(sizeof(dtPolyRef)));
  w.value(key);
  w.value(grid.origin.x);
  w.value(grid.origin.y);
  w.value(grid.origin.z);
  w.value(grid.tileSize);
  w.value(grid.maxTiles);
  w.value(grid.maxPolysPerTile);
  w.value(static_cast<std::uint32_t>(mesh.tiles().size()));
  for (const auto& tile : mesh.tiles()) {
    w.value(static_cast<std::uint32_t>(tile.size()));
    w.bytes(tile.data(), tile.size());
  }
  w.value(checksum(w.out.data(), w.out.size()));

  auto refuse = [&](const std::string& why) {
    log::warning(fmt::format("navmesh cache {} not written: {}", file.string(), why));
    return false;
  };
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return refuse(ec.message());

  // Unique per process and call, so two writers never share a temporary file.
  static std::atomic<unsigned> serial{0};
  // The temporary file sits in the target's directory because a rename is atomic only within one
  // file system.
  const std::filesystem::path temp =
      file.string() + fmt::format(".tmp-{}-{}-{}", ::getpid(), serial++,
                                  std::chrono::steady_clock::now().time_since_epoch().count());
  // O_EXCL makes the call fail if the name exists, rather than write into another file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return refuse(std::strerror(errno));
  // fsync before the rename: otherwise a power cut can leave the new name on an empty file.
  const bool written = writeAll(fd, w.out) && ::fsync(fd) == 0;
  // Saved at once, as close may overwrite errno.
  const int writeErrno = errno;
  // close comes first in the condition so that the descriptor is released even after a failed
  // write.
  if (::close(fd) != 0 || !written) {
    std::filesystem::remove(temp, ec);
    return refuse(written ? "close failed" : std::strerror(writeErrno));
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // A separate code keeps the rename's error in ec for the message.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return refuse(ec.message());
  }
  return true;
}

}  // namespace outpost
