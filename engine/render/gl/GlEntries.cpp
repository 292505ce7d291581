// The renderer's table of OpenGL entry points and its lookup.
#include "engine/render/gl/GlEntries.h"

#include <type_traits>

namespace engine::gl {

// Holds the single table of driver functions that the gl macros call through, and fills it by
// name. LoadEntryPoints runs each name through the caller's lookup, stores the result in the
// matching slot and gathers the names that were not found. It must succeed with the context
// current before other code makes a gl call, because the slots start out null. Four functions at
// the end may be absent without failing the load.
EntryPoints gEntries;

// Reports all missing required functions together rather than stopping at the first. After a
// failure the table is partly filled: slots that were found are set, the others are null.
bool LoadEntryPoints(EntryLookup lookup, std::string& error) {
  if (!lookup) {
    error = "no way to look up the OpenGL functions";
    return false;
  }
  std::string missing;
  // The slot is a generic reference because each pointer has its own type; the reference must be
  // stripped from that type before the cast can name it.
  auto get = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(lookup(name));
    // Joins names with a comma, as in "glClear, glEnable". A failed lookup overwrites the slot
    // with null, so loading again leaves no stale pointer behind.
    if (!slot) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  get(gEntries.ActiveTexture, "glActiveTexture");
  get(gEntries.AttachShader, "glAttachShader");
  get(gEntries.BindBuffer, "glBindBuffer");
  get(gEntries.BindFramebuffer, "glBindFramebuffer");
  get(gEntries.BindRenderbuffer, "glBindRenderbuffer");
  get(gEntries.BindTexture, "glBindTexture");
  get(gEntries.BindVertexArray, "glBindVertexArray");
  get(gEntries.BlendFunc, "glBlendFunc");
  get(gEntries.BlendFuncSeparate, "glBlendFuncSeparate");
  get(gEntries.BlitFramebuffer, "glBlitFramebuffer");
  get(gEntries.BufferData, "glBufferData");
  get(gEntries.BufferSubData, "glBufferSubData");
  get(gEntries.CheckFramebufferStatus, "glCheckFramebufferStatus");
  get(gEntries.Clear, "glClear");
  get(gEntries.ClearColor, "glClearColor");
  get(gEntries.CompileShader, "glCompileShader");
  get(gEntries.CreateProgram, "glCreateProgram");
  get(gEntries.CreateShader, "glCreateShader");
  get(gEntries.DeleteBuffers, "glDeleteBuffers");
  get(gEntries.DeleteFramebuffers, "glDeleteFramebuffers");
  get(gEntries.DeleteProgram, "glDeleteProgram");
  get(gEntries.DeleteRenderbuffers, "glDeleteRenderbuffers");
  get(gEntries.DeleteShader, "glDeleteShader");
  get(gEntries.DeleteTextures, "glDeleteTextures");
  get(gEntries.DeleteVertexArrays, "glDeleteVertexArrays");
  get(gEntries.DepthFunc, "glDepthFunc");
  get(gEntries.DepthMask, "glDepthMask");
  get(gEntries.Disable, "glDisable");
  get(gEntries.DrawArrays, "glDrawArrays");
  get(gEntries.DrawElements, "glDrawElements");
  get(gEntries.Enable, "glEnable");
  get(gEntries.EnableVertexAttribArray, "glEnableVertexAttribArray");
  get(gEntries.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  get(gEntries.FramebufferTexture2D, "glFramebufferTexture2D");
  get(gEntries.GenBuffers, "glGenBuffers");
  get(gEntries.GenFramebuffers, "glGenFramebuffers");
  get(gEntries.GenRenderbuffers, "glGenRenderbuffers");
  get(gEntries.GenTextures, "glGenTextures");
  get(gEntries.GenVertexArrays, "glGenVertexArrays");
  get(gEntries.GetProgramInfoLog, "glGetProgramInfoLog");
  get(gEntries.GetProgramiv, "glGetProgramiv");
  get(gEntries.GetShaderInfoLog, "glGetShaderInfoLog");
  get(gEntries.GetShaderiv, "glGetShaderiv");
  get(gEntries.GetString, "glGetString");
  get(gEntries.GetTexImage, "glGetTexImage");
  get(gEntries.GetUniformLocation, "glGetUniformLocation");
  get(gEntries.LinkProgram, "glLinkProgram");
  get(gEntries.PixelStorei, "glPixelStorei");
  get(gEntries.ReadBuffer, "glReadBuffer");
  get(gEntries.ReadPixels, "glReadPixels");
  get(gEntries.RenderbufferStorage, "glRenderbufferStorage");
  get(gEntries.Scissor, "glScissor");
  get(gEntries.ShaderSource, "glShaderSource");
  get(gEntries.TexImage2D, "glTexImage2D");
  get(gEntries.TexParameteri, "glTexParameteri");
  get(gEntries.TexParameteriv, "glTexParameteriv");
  get(gEntries.TexSubImage2D, "glTexSubImage2D");
  get(gEntries.Uniform1f, "glUniform1f");
  get(gEntries.Uniform1i, "glUniform1i");
  get(gEntries.Uniform2f, "glUniform2f");
  get(gEntries.Uniform3f, "glUniform3f");
  get(gEntries.Uniform4f, "glUniform4f");
  get(gEntries.UniformMatrix4fv, "glUniformMatrix4fv");
  get(gEntries.UseProgram, "glUseProgram");
  get(gEntries.VertexAttribPointer, "glVertexAttribPointer");
  get(gEntries.Viewport, "glViewport");
  get(gEntries.BindSampler, "glBindSampler");
  get(gEntries.DeleteSamplers, "glDeleteSamplers");
  get(gEntries.GenSamplers, "glGenSamplers");
  get(gEntries.SamplerParameteri, "glSamplerParameteri");
  // Taken before the optional lookups, which add their names to the same string. A required
  // function must be looked up above this line, or its absence goes unreported.
  const std::string required = missing;
  get(gEntries.GetIntegerv, "glGetIntegerv");
  get(gEntries.GetProgramBinary, "glGetProgramBinary");
  get(gEntries.ProgramBinary, "glProgramBinary");
  get(gEntries.ProgramParameteri, "glProgramParameteri");
  // Drops the optional names again. Their slots stay null, so callers must test them before use.
  missing = required;
  if (missing.empty()) return true;
  error = "the OpenGL driver lacks " + missing;
  return false;
}

}  // namespace engine::gl
