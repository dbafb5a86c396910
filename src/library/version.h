/*
 * States one version twice, as text and as four numbers; change both together.
 */
#pragma once
#define ZFCTX_VERSION_TEXT "0.1.0"
#define ZFCTX_VERSION_BIN 0,1,0,0
