// The desktop binding and its rating and catalogue stand-ins.
#include "framework/platform/KXStandaloneImpl.h"

#include "framework/core/KXLog.h"
#include "framework/platform/KXMsg.h"

KXStandaloneImpl::KXStandaloneImpl() { KXLog::Log("KXStandaloneImpl()"); }

void KXStandaloneRATE::Rate() { KXMsg::msgBox("这是评星功能"); }

void KXStandaloneMoreApps::Open() { KXMsg::msgBox("你点击了MoreApps"); }
