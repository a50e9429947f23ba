#include "platform/media/TimeStretch.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/media/FFmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

namespace tarvi {

namespace {

struct GraphDeleter {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct InOutDeleter {
    void operator()(AVFilterInOut* ends) const { avfilter_inout_free(&ends); }
};

// FFmpeg's tempo filter keeps its sound best at most doubling it at a time: a faster tempo is
// made of doublings and what is left. Each factor is written as a ratio of whole numbers: FFmpeg
// reads a decimal fraction with the C library, which follows the process's locale (a German one
// reads "1.5" as 1), and whole numbers read alike in every locale.
std::string tempoChain(double tempo) {
    std::string chain;
    while (tempo > 2) {
        chain += "atempo=2,";
        tempo /= 2;
    }
    constexpr long long kDenominator = 1000000;
    return chain + "atempo=" + std::to_string(std::llround(tempo * kDenominator)) + "/" +
           std::to_string(kDenominator) + ",aformat=sample_fmts=flt:channel_layouts=stereo";
}

[[noreturn]] void fail(const char* what, int code) {
    throw std::runtime_error(std::string("time stretch: ") + what + ": " + ffmpeg::errorText(code));
}

}  // namespace

struct TimeStretch::Graph {
    std::unique_ptr<AVFilterGraph, GraphDeleter> graph{avfilter_graph_alloc()};
    AVFilterContext* source = nullptr;  // owned by the graph
    AVFilterContext* sink = nullptr;    // owned by the graph
};

TimeStretch::TimeStretch(double tempo) : graph_(std::make_unique<Graph>()) {
    if (!std::isfinite(tempo) || tempo < 1 || tempo > kFastest)
        throw std::invalid_argument("time stretch: a tempo from 1 to 16");
    ffmpeg::quietLog();
    AVFilterGraph* graph = graph_->graph.get();
    if (graph == nullptr) throw std::bad_alloc();
    graph->nb_threads = 1;
    const std::string sourceArguments = "sample_rate=" + std::to_string(kRate) +
                                        ":sample_fmt=flt:channel_layout=stereo:time_base=1/" + std::to_string(kRate);
    int code = avfilter_graph_create_filter(&graph_->source, avfilter_get_by_name("abuffer"), "in",
                                            sourceArguments.c_str(), nullptr, graph);
    if (code < 0) fail("its input", code);
    code = avfilter_graph_create_filter(&graph_->sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                        graph);
    if (code < 0) fail("its output", code);
    // The chain's open ends, named as the parser names them: its input is fed from "in", its
    // output feeds "out".
    std::unique_ptr<AVFilterInOut, InOutDeleter> outputs(avfilter_inout_alloc());
    std::unique_ptr<AVFilterInOut, InOutDeleter> inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) throw std::bad_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = graph_->source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = graph_->sink;
    AVFilterInOut* openOutputs = outputs.release();
    AVFilterInOut* openInputs = inputs.release();
    code = avfilter_graph_parse_ptr(graph, tempoChain(tempo).c_str(), &openInputs, &openOutputs, nullptr);
    avfilter_inout_free(&openInputs);
    avfilter_inout_free(&openOutputs);
    if (code < 0) fail("its filters", code);
    code = avfilter_graph_config(graph, nullptr);
    if (code < 0) fail("its filters", code);
}

TimeStretch::~TimeStretch() = default;

std::vector<float> TimeStretch::push(std::span<const float> samples) {
    std::vector<float> out;
    const auto frames = static_cast<int>(samples.size() / kChannels);
    if (frames > 0) {
        ffmpeg::FramePtr frame = ffmpeg::makeFrame();
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = kRate;
        frame->nb_samples = frames;
        av_channel_layout_default(&frame->ch_layout, kChannels);
        frame->pts = pushed_;
        int code = av_frame_get_buffer(frame.get(), 0);
        if (code < 0) fail("a buffer", code);
        std::memcpy(frame->data[0], samples.data(), static_cast<std::size_t>(frames) * kChannels * sizeof(float));
        code = av_buffersrc_add_frame(graph_->source, frame.get());
        if (code < 0) fail("the sound", code);
        pushed_ += frames;
    }
    ffmpeg::FramePtr ready = ffmpeg::makeFrame();
    while (av_buffersink_get_frame(graph_->sink, ready.get()) >= 0) {
        const auto* data = reinterpret_cast<const float*>(ready->data[0]);
        out.insert(out.end(), data, data + static_cast<std::ptrdiff_t>(ready->nb_samples) * kChannels);
        av_frame_unref(ready.get());
    }
    return out;
}

}  // namespace tarvi
