// The OpenGL entry points the renderer uses, looked up by name from the driver once its context exists, so
// that the window needs no loader library: the core profile's types, one pointer per function, and a macro
// that gives each pointer the function's usual name. A function the renderer starts using is added here.
#pragma once
#include <GL/glcorearb.h>

#include <string>

#include "engine/render/RenderDevice.h"

namespace engine::gl {

using EntryLookup = DriverLookup;

// One typed pointer per driver function, null until LoadEntryPoints stores it. Members leave out
// the gl prefix because the macros below would otherwise replace the member names themselves. A
// new function needs three matching entries: a member here, a get line in LoadEntryPoints and a
// macro. Without the get line the pointer stays null and no error names it.
struct EntryPoints {
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLBINDTEXTUREPROC BindTexture = nullptr;
  // The core profile draws nothing without a bound vertex array, so Batch2D binds its own for each
  // flush and unbinds it afterwards.
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
  PFNGLBLENDFUNCPROC BlendFunc = nullptr;
  // Lets alpha blend by another rule than colour. Batch2D uses this so that drawing
  // half-transparent pixels over an opaque target leaves its alpha at 1: 0.5 * 1 + 1 * 0.5.
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  // Makes new storage for the bound buffer and drops the old contents; BufferSubData below only
  // writes into storage that exists, so it must come second.
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  // Even the oldest functions go through the table. The lookup must find these too, which on
  // Windows wglGetProcAddress alone usually does not do.
  PFNGLCLEARPROC Clear = nullptr;
  PFNGLCLEARCOLORPROC ClearColor = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
  PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
  PFNGLDEPTHFUNCPROC DepthFunc = nullptr;
  PFNGLDEPTHMASKPROC DepthMask = nullptr;
  PFNGLDISABLEPROC Disable = nullptr;
  PFNGLDRAWARRAYSPROC DrawArrays = nullptr;
  PFNGLDRAWELEMENTSPROC DrawElements = nullptr;
  PFNGLENABLEPROC Enable = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLGENTEXTURESPROC GenTextures = nullptr;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLGETSTRINGPROC GetString = nullptr;
  PFNGLGETTEXIMAGEPROC GetTexImage = nullptr;
  // Gives -1 for a name the linked program does not use, and setting a uniform at -1 is silently
  // ignored. That is why -1 serves as the unset value in Batch2D.
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLPIXELSTOREIPROC PixelStorei = nullptr;
  PFNGLREADBUFFERPROC ReadBuffer = nullptr;
  PFNGLREADPIXELSPROC ReadPixels = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  // Counts from the bottom-left in whole pixels, the same origin as the batch's pixel space, so
  // mask corners need no flip.
  PFNGLSCISSORPROC Scissor = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
  PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
  PFNGLTEXPARAMETERIVPROC TexParameteriv = nullptr;
  PFNGLTEXSUBIMAGE2DPROC TexSubImage2D = nullptr;
  PFNGLUNIFORM1FPROC Uniform1f = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;
  PFNGLUNIFORM3FPROC Uniform3f = nullptr;
  PFNGLUNIFORM4FPROC Uniform4f = nullptr;
  // Writes to the program in use, so UseProgram must come first. Batch2D passes GL_FALSE for
  // transpose: its matrices are stored by columns, with the translation in elements 12 and 13.
  PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  // Records the buffer bound at the time of the call, so the vertex buffer must be bound first.
  // The last argument is then a byte offset into it: 8 for the uv after two floats, 16 for the
  // colour after four.
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
  PFNGLVIEWPORTPROC Viewport = nullptr;
  // A sampler bound to a unit overrides the filter and wrap settings of whatever texture is there,
  // so one left on unit 0 also changes how the 2D batch samples.
  PFNGLBINDSAMPLERPROC BindSampler = nullptr;
  PFNGLDELETESAMPLERSPROC DeleteSamplers = nullptr;
  PFNGLGENSAMPLERSPROC GenSamplers = nullptr;
  PFNGLSAMPLERPARAMETERIPROC SamplerParameteri = nullptr;
  // Optional (newer than 3.3 core): without them every start compiles its shaders from source.
  PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
  // These three may be null after a successful load and must be tested before they are called.
  PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
  PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
  PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;
};
// One table for the whole process, defined in GlEntries.cpp. On some platforms the addresses
// belong to the context they were looked up in, so another context may need a new load.
extern EntryPoints gEntries;

// Fills gEntries for the current context; false, naming what is missing in `error`, when the driver lacks any
// but the optional ones.
bool LoadEntryPoints(EntryLookup lookup, std::string& error);

}  // namespace engine::gl

// Each macro takes no parameters and stands for the pointer itself, so a call such as
// glClear(mask) becomes a call through the table. The leading :: makes it work from any namespace.
// Names inside string literals are not replaced, which is why the lookups can still pass
// "glClear".
#define glActiveTexture ::engine::gl::gEntries.ActiveTexture
#define glAttachShader ::engine::gl::gEntries.AttachShader
#define glBindBuffer ::engine::gl::gEntries.BindBuffer
#define glBindFramebuffer ::engine::gl::gEntries.BindFramebuffer
#define glBindRenderbuffer ::engine::gl::gEntries.BindRenderbuffer
#define glBindTexture ::engine::gl::gEntries.BindTexture
#define glBindVertexArray ::engine::gl::gEntries.BindVertexArray
#define glBlendFunc ::engine::gl::gEntries.BlendFunc
#define glBlendFuncSeparate ::engine::gl::gEntries.BlendFuncSeparate
#define glBlitFramebuffer ::engine::gl::gEntries.BlitFramebuffer
#define glBufferData ::engine::gl::gEntries.BufferData
#define glBufferSubData ::engine::gl::gEntries.BufferSubData
#define glCheckFramebufferStatus ::engine::gl::gEntries.CheckFramebufferStatus
#define glClear ::engine::gl::gEntries.Clear
#define glClearColor ::engine::gl::gEntries.ClearColor
#define glCompileShader ::engine::gl::gEntries.CompileShader
#define glCreateProgram ::engine::gl::gEntries.CreateProgram
#define glCreateShader ::engine::gl::gEntries.CreateShader
#define glDeleteBuffers ::engine::gl::gEntries.DeleteBuffers
#define glDeleteFramebuffers ::engine::gl::gEntries.DeleteFramebuffers
#define glDeleteProgram ::engine::gl::gEntries.DeleteProgram
#define glDeleteRenderbuffers ::engine::gl::gEntries.DeleteRenderbuffers
#define glDeleteShader ::engine::gl::gEntries.DeleteShader
#define glDeleteTextures ::engine::gl::gEntries.DeleteTextures
#define glDeleteVertexArrays ::engine::gl::gEntries.DeleteVertexArrays
#define glDepthFunc ::engine::gl::gEntries.DepthFunc
#define glDepthMask ::engine::gl::gEntries.DepthMask
#define glDisable ::engine::gl::gEntries.Disable
#define glDrawArrays ::engine::gl::gEntries.DrawArrays
#define glDrawElements ::engine::gl::gEntries.DrawElements
#define glEnable ::engine::gl::gEntries.Enable
#define glEnableVertexAttribArray ::engine::gl::gEntries.EnableVertexAttribArray
#define glFramebufferRenderbuffer ::engine::gl::gEntries.FramebufferRenderbuffer
#define glFramebufferTexture2D ::engine::gl::gEntries.FramebufferTexture2D
#define glGenBuffers ::engine::gl::gEntries.GenBuffers
#define glGenFramebuffers ::engine::gl::gEntries.GenFramebuffers
#define glGenRenderbuffers ::engine::gl::gEntries.GenRenderbuffers
#define glGenTextures ::engine::gl::gEntries.GenTextures
#define glGenVertexArrays ::engine::gl::gEntries.GenVertexArrays
#define glGetProgramInfoLog ::engine::gl::gEntries.GetProgramInfoLog
#define glGetIntegerv ::engine::gl::gEntries.GetIntegerv
// As this expands to a plain pointer, it can be tested like one: if (glGetProgramBinary) tells
// whether the driver offers it.
#define glGetProgramBinary ::engine::gl::gEntries.GetProgramBinary
#define glGetProgramiv ::engine::gl::gEntries.GetProgramiv
#define glProgramBinary ::engine::gl::gEntries.ProgramBinary
#define glProgramParameteri ::engine::gl::gEntries.ProgramParameteri
#define glGetShaderInfoLog ::engine::gl::gEntries.GetShaderInfoLog
#define glGetShaderiv ::engine::gl::gEntries.GetShaderiv
#define glGetString ::engine::gl::gEntries.GetString
#define glGetTexImage ::engine::gl::gEntries.GetTexImage
#define glGetUniformLocation ::engine::gl::gEntries.GetUniformLocation
#define glLinkProgram ::engine::gl::gEntries.LinkProgram
#define glPixelStorei ::engine::gl::gEntries.PixelStorei
#define glReadBuffer ::engine::gl::gEntries.ReadBuffer
#define glReadPixels ::engine::gl::gEntries.ReadPixels
#define glRenderbufferStorage ::engine::gl::gEntries.RenderbufferStorage
#define glScissor ::engine::gl::gEntries.Scissor
#define glShaderSource ::engine::gl::gEntries.ShaderSource
#define glTexImage2D ::engine::gl::gEntries.TexImage2D
#define glTexParameteri ::engine::gl::gEntries.TexParameteri
#define glTexParameteriv ::engine::gl::gEntries.TexParameteriv
#define glTexSubImage2D ::engine::gl::gEntries.TexSubImage2D
#define glUniform1f ::engine::gl::gEntries.Uniform1f
#define glUniform1i ::engine::gl::gEntries.Uniform1i
#define glUniform2f ::engine::gl::gEntries.Uniform2f
#define glUniform3f ::engine::gl::gEntries.Uniform3f
#define glUniform4f ::engine::gl::gEntries.Uniform4f
#define glUniformMatrix4fv ::engine::gl::gEntries.UniformMatrix4fv
// The pointer is read at each use, so code compiled against these macros picks up a later load by
// itself.
#define glUseProgram ::engine::gl::gEntries.UseProgram
#define glVertexAttribPointer ::engine::gl::gEntries.VertexAttribPointer
#define glViewport ::engine::gl::gEntries.Viewport
#define glBindSampler ::engine::gl::gEntries.BindSampler
#define glDeleteSamplers ::engine::gl::gEntries.DeleteSamplers
#define glGenSamplers ::engine::gl::gEntries.GenSamplers
// The macros reach to the end of every file that includes this header, so no local variable or
// member there can carry one of these names and keep it.
#define glSamplerParameteri ::engine::gl::gEntries.SamplerParameteri
