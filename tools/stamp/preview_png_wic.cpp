#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/stamp/preview_png.h"

namespace prank {

namespace {

// Holds one COM interface and releases it when it goes.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

void Check(HRESULT result, const char* step) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw EncodingFailed(std::string("cannot encode the PNG (") + step + ": " + code + ")");
  }
}

// COM for this thread while the encoder is in use; left as it was when it had been set up already.
class ComForThisThread {
 public:
  ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComForThisThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComForThisThread(const ComForThisThread&) = delete;
  ComForThisThread& operator=(const ComForThisThread&) = delete;

 private:
  HRESULT result_;
};

}  // namespace

std::string EncodePng(const PreviewPicture& picture) {
  const ComForThisThread com;
  Com<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())),
        "imaging component");
  Com<IStream> stream;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), "memory stream");
  Com<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()), "PNG encoder");
  Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "PNG encoder");
  Com<IWICBitmapFrameEncode> frame;
  Check(encoder->CreateNewFrame(frame.Out(), nullptr), "frame");
  Check(frame->Initialize(nullptr), "frame");
  Check(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height)),
        "size");
  // 0xAARRGGBB in memory is B, G, R, A: WIC's BGRA, straight alpha, which the picture's is too.
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  Check(frame->SetPixelFormat(&format), "pixel format");
  if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) {
    throw EncodingFailed("cannot encode the PNG: the encoder takes no 32-bit BGRA pixels");
  }
  const UINT stride = static_cast<UINT>(picture.width) * 4;
  const UINT size = stride * static_cast<UINT>(picture.height);
  // WritePixels reads only, but is declared to take a writable buffer.
  std::vector<std::uint32_t> pixels = picture.argb;
  Check(frame->WritePixels(static_cast<UINT>(picture.height), stride, size,
                           reinterpret_cast<BYTE*>(pixels.data())),
        "pixels");
  Check(frame->Commit(), "frame");
  Check(encoder->Commit(), "file");

  HGLOBAL memory = nullptr;
  Check(GetHGlobalFromStream(stream.Get(), &memory), "memory stream");
  STATSTG stat{};
  Check(stream->Stat(&stat, STATFLAG_NONAME), "memory stream");
  const void* bytes = GlobalLock(memory);
  if (!bytes) throw EncodingFailed("cannot encode the PNG (memory stream)");
  std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return png;
}

}  // namespace prank
